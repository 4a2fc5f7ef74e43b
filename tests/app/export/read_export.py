"""Reads an export file back the way another program would, and prints what it holds as JSON.

usage: read_export.py FORMAT PATH HEADER    (FORMAT html|xls|xml|csv|txt|xlsx|json, HEADER 0|1)

Output: {"header": [captions] or null,
         "lines": [["g", level, text] for a group row | ["r", [cells]] for a data row],
         "meta": {...what else the format keeps: sheet, footer, alignment, widths...}}
Cells are what the reader sees: text, numbers, booleans, null for an empty cell, and
{"date": "YYYY-MM-DDTHH:MM:SS", "format": number format} for a spreadsheet date.
Uses only the standard library and openpyxl, never the program's own code.
"""
import csv
import datetime
import html.parser
import json
import re
import sys
import xml.etree.ElementTree as ET


def date_cell(value, number_format):
    return {"date": value.strftime("%Y-%m-%dT%H:%M:%S"), "format": number_format.replace("\\", "")}


def read_delimited(path, header, delimiter):
    with open(path, "rb") as f:
        raw = f.read()
    meta = {"bom": raw.startswith(b"\xef\xbb\xbf")}
    with open(path, newline="", encoding="utf-8-sig") as f:
        rows = list(csv.reader(f, delimiter=delimiter))
    result = {"header": None, "lines": [], "meta": meta}
    if header:
        result["header"] = rows.pop(0)
    result["lines"] = [["r", row] for row in rows]
    return result


def read_json(path, header):
    with open(path, encoding="utf-8") as f:
        pairs = json.load(f, object_pairs_hook=lambda p: p)
    result = {"header": None, "lines": [], "meta": {}}
    for item in pairs:
        if header:
            keys = [k for k, _ in item]
            if result["header"] is None:
                result["header"] = keys
            result["lines"].append(["r", [v for _, v in item]])
        else:
            result["lines"].append(["r", item])
    if header and result["header"] is None:
        result["header"] = []
    return result


def read_xml(path, header):
    root = ET.parse(path).getroot()
    result = {"header": None, "lines": [], "meta": {"root": root.tag, "title": root.get("title")}}
    names = None
    columns = root.find("columns")
    if columns is not None:
        names = [c.get("name") for c in columns.findall("column")]
        result["header"] = [c.get("caption") for c in columns.findall("column")]
        result["meta"]["types"] = [c.get("type") for c in columns.findall("column")]

    depths = result["meta"]["row_depths"] = []  # how many groups each row is inside

    def walk(element, depth):
        for child in element:
            if child.tag == "group":
                result["lines"].append(["g", int(child.get("level")), child.get("caption")])
                walk(child, depth + 1)
            elif child.tag == "row":
                depths.append(depth)
                if names is None:
                    result["lines"].append(["r", [c.text or "" for c in child]])
                else:
                    cells = {c.tag: (c.text or "") for c in child}
                    unknown = set(cells) - set(names)
                    if unknown:
                        raise SystemExit("row elements without a column: %s" % sorted(unknown))
                    result["lines"].append(["r", [cells.get(n) for n in names]])
            elif child.tag != "columns":
                raise SystemExit("unexpected element %s" % child.tag)

    walk(root, 0)
    return result


SS = "urn:schemas-microsoft-com:office:spreadsheet"
X = "urn:schemas-microsoft-com:office:excel"


def ss(name):
    return "{%s}%s" % (SS, name)


def read_xls(path, header):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    root = ET.fromstring(text.encode("utf-8"))
    if root.tag != ss("Workbook"):
        raise SystemExit("not a SpreadsheetML workbook: %s" % root.tag)
    styles = {}
    for style in root.iter(ss("Style")):
        alignment = style.find(ss("Alignment"))
        font = style.find(ss("Font"))
        number = style.find(ss("NumberFormat"))
        styles[style.get(ss("ID"))] = {
            "indent": int(alignment.get(ss("Indent"), "0")) if alignment is not None else 0,
            "align": (alignment.get(ss("Horizontal")) or "left").lower() if alignment is not None else "left",
            "bold": font is not None and font.get(ss("Bold")) == "1",
            "format": number.get(ss("Format")) if number is not None else "",
        }
    sheets = root.findall(ss("Worksheet"))
    sheet = sheets[0]
    table = sheet.find(ss("Table"))
    footer = sheet.find("{%s}WorksheetOptions/{%s}PageSetup/{%s}Footer" % (X, X, X))
    meta = {
        "pi": text.splitlines()[1] if len(text.splitlines()) > 1 else "",
        "sheets": [s.get(ss("Name")) for s in sheets],
        "footer": footer.get("{%s}Data" % X) if footer is not None else None,
        "widths": [round(float(c.get(ss("Width"))) / 0.75) for c in table.findall(ss("Column"))],
    }
    columns = len(meta["widths"])
    result = {"header": None, "lines": [], "meta": meta}
    rows = table.findall(ss("Row"))
    if header:
        cells = rows.pop(0).findall(ss("Cell"))
        result["header"] = [c.find(ss("Data")).text or "" for c in cells]
        meta["header_bold"] = all(styles[c.get(ss("StyleID"))]["bold"] for c in cells)
    for row in rows:
        cells = row.findall(ss("Cell"))
        merge = cells[0].get(ss("MergeAcross")) if cells else None
        if len(cells) == 1 and merge is not None and int(merge) == columns - 1:
            style = styles[cells[0].get(ss("StyleID"))]
            result["lines"].append(["g", style["indent"], cells[0].find(ss("Data")).text or ""])
            continue
        values = [None] * columns
        aligns = ["left"] * columns
        position = 0
        for cell in cells:
            if cell.get(ss("Index")):
                position = int(cell.get(ss("Index"))) - 1
            style = styles.get(cell.get(ss("StyleID")), {"align": "left", "format": ""})
            aligns[position] = style["align"]
            data = cell.find(ss("Data"))
            if data is not None:
                kind, value = data.get(ss("Type")), data.text or ""
                if kind == "Number":
                    number = float(value)
                    values[position] = int(number) if number.is_integer() else number
                elif kind == "Boolean":
                    values[position] = value == "1"
                elif kind == "DateTime":
                    values[position] = date_cell(datetime.datetime.fromisoformat(value), style["format"])
                else:
                    values[position] = value
            position += 1
        meta.setdefault("align", aligns)
        result["lines"].append(["r", values])
    return result


# A workbook keeps characters XML cannot hold as "_xHHHH_"; spreadsheet programs show the
# character (openpyxl leaves the escape as it is).
def ooxml_text(value):
    if isinstance(value, str):
        return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), value)
    return value


def read_xlsx(path, header):
    import openpyxl

    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    meta = {
        "sheets": book.sheetnames,
        "footer": sheet.oddFooter.center.text,
        "merged": [str(r) for r in sheet.merged_cells.ranges],
    }
    columns = sheet.max_column
    # openpyxl gives widths in characters of the default font, 7 pixels each.
    widths = []
    for i in range(1, columns + 1):
        width = sheet.column_dimensions[openpyxl.utils.get_column_letter(i)].width
        widths.append(round(width * 7) if width else None)
    meta["widths"] = widths
    result = {"header": None, "lines": [], "meta": meta}
    rows = list(sheet.iter_rows())
    if header:
        first = rows.pop(0)
        result["header"] = [ooxml_text(c.value) for c in first]
        meta["header_bold"] = all(c.font.b for c in first)
    for row in rows:
        values = []
        for cell in row:
            value = cell.value
            if isinstance(value, datetime.datetime):
                value = date_cell(value, cell.number_format)
            values.append(ooxml_text(value))
        values += [None] * (columns - len(values))
        meta.setdefault("align", [(c.alignment.horizontal or "general") for c in row])
        result["lines"].append(["r", values])
    return result


class TableReader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.header, self.lines, self.widths, self.align = None, [], [], None
        self.charset = None
        self.row = None
        self.cell = None
        self.in_head = False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "meta" and "charset" in attrs:
            self.charset = attrs["charset"]
        elif tag == "col":
            match = re.search(r"width:\s*(\d+)px", attrs.get("style", ""))
            self.widths.append(int(match.group(1)) if match else None)
        elif tag == "thead":
            self.in_head = True
        elif tag == "tr":
            self.row = {"group": attrs.get("class") == "group", "level": attrs.get("data-level"), "cells": [],
                        "align": []}
        elif tag in ("td", "th"):
            self.cell = []
            cls = attrs.get("class", "")
            self.row["align"].append({"r": "right", "c": "center"}.get(cls, "left"))

    def handle_endtag(self, tag):
        if tag == "thead":
            self.in_head = False
        elif tag in ("td", "th"):
            self.row["cells"].append("".join(self.cell))
            self.cell = None
        elif tag == "tr":
            row, self.row = self.row, None
            if self.in_head:
                self.header = row["cells"]
            elif row["group"]:
                self.lines.append(["g", int(row["level"]), row["cells"][0]])
            else:
                if self.align is None:
                    self.align = row["align"]
                self.lines.append(["r", row["cells"]])

    def handle_data(self, data):
        if self.cell is not None:
            self.cell.append(data)


def read_html(path, header):
    reader = TableReader()
    with open(path, encoding="utf-8") as f:
        reader.feed(f.read())
    reader.close()
    meta = {"charset": reader.charset, "widths": reader.widths, "align": reader.align}
    return {"header": reader.header, "lines": reader.lines, "meta": meta}


def main():
    fmt, path, header = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
    readers = {
        "csv": lambda: read_delimited(path, header, ";"),
        "txt": lambda: read_delimited(path, header, "\t"),
        "json": lambda: read_json(path, header),
        "xml": lambda: read_xml(path, header),
        "xls": lambda: read_xls(path, header),
        "xlsx": lambda: read_xlsx(path, header),
        "html": lambda: read_html(path, header),
    }
    json.dump(readers[fmt](), sys.stdout, ensure_ascii=False)


main()
