#include "app/export/XmlExportWriter.h"

#include <set>

#include "app/export/ExportText.h"
#include "app/export/RowShape.h"

namespace app {

XmlExportWriter::XmlExportWriter(const std::filesystem::path& target, const ExportSettings& settings)
    : file_(target), settings_(settings) {}

void XmlExportWriter::Indent(size_t depth) { text_.append(2 * depth, ' '); }

void XmlExportWriter::Begin(std::span<const ExportColumn> columns) {
  types_.clear();
  names_.clear();
  std::set<std::string> taken;
  for (const ExportColumn& column : columns) {
    types_.push_back(column.type);
    const std::string base = XmlName(column.caption);
    std::string name = base;
    for (int n = 2; !taken.insert(name).second; ++n) name = base + "_" + std::to_string(n);
    names_.push_back(name);
  }
  text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rows";
  if (!settings_.title.empty()) {
    text_ += " title=\"";
    AppendXmlAttribute(text_, settings_.title);
    text_ += '"';
  }
  text_ += ">\n";
  if (settings_.headerRow) {
    text_ += "  <columns>\n";
    for (size_t i = 0; i < columns.size(); ++i) {
      text_ += "    <column name=\"" + names_[i] + "\" caption=\"";
      AppendXmlAttribute(text_, columns[i].caption);
      text_ += "\" type=\"";
      text_ += tables::FieldTypeName(columns[i].type);
      text_ += "\"/>\n";
    }
    text_ += "  </columns>\n";
  }
  file_.Write(text_);
}

void XmlExportWriter::CloseGroupsTo(size_t depth) {
  while (openGroups_ > depth) {
    text_.clear();
    Indent(openGroups_--);
    text_ += "</group>\n";
    file_.Write(text_);
  }
}

void XmlExportWriter::GroupRow(uint32_t level, std::string_view caption) {
  // A group closes its siblings and their subgroups; a level beyond the next one nests
  // under the groups that are open.
  CloseGroupsTo(level);
  text_.clear();
  Indent(openGroups_ + 1);
  text_ += "<group caption=\"";
  AppendXmlAttribute(text_, caption);
  text_ += "\" level=\"" + std::to_string(level) + "\">\n";
  file_.Write(text_);
  ++openGroups_;
}

void XmlExportWriter::DataRow(std::span<const tables::ValueRef> cells, uint32_t level) {
  CheckRowShape(cells.size(), types_.size());
  CloseGroupsTo(level);
  const size_t depth = openGroups_ + 1;
  text_.clear();
  Indent(depth);
  text_ += "<row>\n";
  for (size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].IsNull()) continue;
    Indent(depth + 1);
    text_ += '<';
    text_ += names_[i];
    text_ += '>';
    if (cells[i].Kind() == tables::ValueKind::Text)
      AppendXmlText(text_, cells[i].AsText());
    else
      text_ += tables::ValueText(cells[i], types_[i]);
    text_ += "</";
    text_ += names_[i];
    text_ += ">\n";
  }
  Indent(depth);
  text_ += "</row>\n";
  file_.Write(text_);
}

void XmlExportWriter::Finish() {
  CloseGroupsTo(0);
  file_.Write("</rows>\n");
  file_.Commit();
}

}  // namespace app
