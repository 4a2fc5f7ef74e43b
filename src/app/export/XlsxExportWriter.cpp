#include "app/export/XlsxExportWriter.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "app/export/ExportText.h"
#include "app/export/RowShape.h"
#include "app/export/SheetRules.h"
#include "base/Utf8Text.h"

namespace app {

namespace fs = std::filesystem;

namespace {

fs::path ScratchPath(const fs::path& folder) {
  std::ostringstream name;
  name << "quorvane-export-" << std::hex << std::random_device{}() << std::random_device{}() << ".xlsx";
  return folder / name.str();
}

// The library takes C strings: a NUL inside the text would end it there.
void AppendCellText(std::string& out, std::string_view text) {
  const size_t start = out.size();
  AppendUtf8(out, base::Utf8Prefix(text, kCellTextMax));
  for (size_t nul = out.find('\0', start); nul != std::string::npos; nul = out.find('\0', nul))
    out.replace(nul, 1, "\xEF\xBF\xBD");
}

lxw_datetime ToLxw(const base::CivilTime& c) {
  return lxw_datetime{c.year, c.month, c.day, c.hour, c.minute, c.second + c.millisecond / 1000.0};
}

uint8_t LxwAlignment(tables::ColumnAlignment alignment) {
  switch (alignment) {
    case tables::ColumnAlignment::Right:
      return LXW_ALIGN_RIGHT;
    case tables::ColumnAlignment::Center:
      return LXW_ALIGN_CENTER;
    case tables::ColumnAlignment::Left:
      break;
  }
  return LXW_ALIGN_LEFT;
}

}  // namespace

// The file the library writes the workbook into; gone with the writer, and on a signal
// that ends the program.
struct XlsxExportWriter::Scratch {
  std::string folder = fs::temp_directory_path().string();  // also for the library's own temporary files
  fs::path path = ScratchPath(folder);
  platform::TempFileGuard guard{path};
  ~Scratch() {
    std::error_code ignored;
    fs::remove(path, ignored);
  }
};

XlsxExportWriter::XlsxExportWriter(const fs::path& target, const ExportSettings& settings)
    : file_(target), scratch_(std::make_unique<Scratch>()), headerRow_(settings.headerRow) {
  if (const auto problem = SheetNameProblem(settings.sheetName)) file_.Fail(*problem);
  const std::string footer = FooterCode(settings.pageFooter);
  if (footer.size() > LXW_HEADER_FOOTER_MAX)
    file_.Fail("the page footer is longer than " + std::to_string(LXW_HEADER_FOOTER_MAX) + " characters");

  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.use_zip64 = LXW_TRUE;  // a large export may pass 4 GB unpacked
  options.tmpdir = scratch_->folder.data();
  const std::string path = scratch_->path.string();
  book_.reset(workbook_new_opt(path.c_str(), &options));
  if (!book_) file_.Fail("cannot start a workbook");
  lxw_doc_properties properties{};
  if (settings.created) properties.created = std::chrono::system_clock::to_time_t(*settings.created);
  if (!settings.title.empty()) {
    text_.clear();
    AppendUtf8(text_, settings.title);
    properties.title = text_.data();
  }
  Check(workbook_set_properties(book_.get(), &properties));
  sheet_ = workbook_add_worksheet(book_.get(), settings.sheetName.c_str());
  if (!sheet_) file_.Fail("cannot add the worksheet \"" + settings.sheetName + "\"");
  if (!footer.empty()) Check(worksheet_set_footer(sheet_, footer.c_str()));
}

XlsxExportWriter::~XlsxExportWriter() = default;

void XlsxExportWriter::Discard::operator()(lxw_workbook* book) const { lxw_workbook_free(book); }

void XlsxExportWriter::CheckOpen() const {
  if (!book_) throw std::logic_error("an export written to after Finish");
}

void XlsxExportWriter::Check(int error) const {
  if (error != LXW_NO_ERROR) file_.Fail(lxw_strerror(static_cast<lxw_error>(error)));
}

uint32_t XlsxExportWriter::NextRow() {
  if (row_ >= kSheetRowMax) file_.Fail(SheetRowsProblem());
  return row_++;
}

lxw_format* XlsxExportWriter::CellFormat(int kind, tables::ColumnAlignment alignment) {
  lxw_format*& format = formats_[kind][static_cast<int>(alignment)];
  if (format) return format;
  format = workbook_add_format(book_.get());
  if (!format) file_.Fail("cannot add a cell format");
  format_set_align(format, LxwAlignment(alignment));
  if (kind == 1) format_set_num_format(format, "yyyy-mm-dd");
  if (kind == 2) format_set_num_format(format, "yyyy-mm-dd hh:mm:ss");
  return format;
}

void XlsxExportWriter::Begin(std::span<const ExportColumn> columns) {
  CheckOpen();
  if (columns.size() > kSheetColumnMax) file_.Fail(SheetColumnsProblem());
  types_.clear();
  alignments_.clear();
  for (size_t i = 0; i < columns.size(); ++i) {
    types_.push_back(columns[i].type);
    alignments_.push_back(columns[i].alignment);
    const auto column = static_cast<lxw_col_t>(i);
    Check(worksheet_set_column_pixels(sheet_, column, column, static_cast<uint32_t>(std::max(columns[i].width, 0)),
                                      nullptr));
  }
  if (!headerRow_) return;
  lxw_format* bold = workbook_add_format(book_.get());
  if (!bold) file_.Fail("cannot add a cell format");
  format_set_bold(bold);
  const uint32_t row = NextRow();
  for (size_t i = 0; i < columns.size(); ++i) {
    text_.clear();
    AppendCellText(text_, columns[i].caption);
    Check(worksheet_write_string(sheet_, row, static_cast<lxw_col_t>(i), text_.c_str(), bold));
  }
  worksheet_freeze_panes(sheet_, 1, 0);
}

void XlsxExportWriter::GroupRow(uint32_t, std::string_view) {}

void XlsxExportWriter::DataRow(std::span<const tables::ValueRef> cells, uint32_t) {
  CheckOpen();
  CheckRowShape(cells.size(), types_.size());
  if ((row_ & 0xFFF) == 0) CheckRowData();  // stops a long export soon after the disk filled
  const uint32_t row = NextRow();
  for (size_t i = 0; i < cells.size(); ++i) {
    const tables::ValueRef& cell = cells[i];
    const auto column = static_cast<lxw_col_t>(i);
    switch (cell.Kind()) {
      case tables::ValueKind::Null:
        break;
      case tables::ValueKind::Integer:
        Check(worksheet_write_number(sheet_, row, column, cell.AsInt(), CellFormat(0, alignments_[i])));
        break;
      case tables::ValueKind::Boolean:
        Check(worksheet_write_boolean(sheet_, row, column, cell.AsBool(), CellFormat(0, alignments_[i])));
        break;
      case tables::ValueKind::Date: {
        const base::DateTime value = cell.AsDate();
        if (base::HasCivilForm(value) && base::ToCivil(value).year >= 1900) {
          lxw_datetime date = ToLxw(base::ToCivil(value));
          const int kind = types_[i] == tables::FieldType::Date ? 1 : 2;
          Check(worksheet_write_datetime(sheet_, row, column, &date, CellFormat(kind, alignments_[i])));
        } else {
          text_ = tables::ValueText(cell, types_[i]);
          Check(worksheet_write_string(sheet_, row, column, text_.c_str(), CellFormat(0, alignments_[i])));
        }
        break;
      }
      case tables::ValueKind::Text:
        text_.clear();
        AppendCellText(text_, cell.AsText());
        Check(worksheet_write_string(sheet_, row, column, text_.c_str(), CellFormat(0, alignments_[i])));
        break;
    }
  }
}

// The library keeps the rows in a temporary file and does not notice when writing it fails
// (a full disk): it would close a workbook that lacks rows. Its stream remembers the error.
void XlsxExportWriter::CheckRowData() const {
  FILE* data = sheet_->optimize_tmpfile;
  if (!data) return;
  errno = 0;
  const bool flushed = std::fflush(data) == 0;
  if (flushed && !std::ferror(data)) return;
  file_.Fail("cannot keep the workbook's rows in a temporary file in " + scratch_->folder + ": " +
             (flushed || errno == 0 ? std::string("a write failed") : platform::SystemReason(errno)));
}

void XlsxExportWriter::Finish() {
  CheckOpen();
  CheckRowData();
  Check(workbook_close(book_.release()));  // closing frees it, whatever the outcome
  std::ifstream in(scratch_->path, std::ios::binary);
  if (!in) file_.Fail("cannot read the workbook written to " + scratch_->path.string());
  file_.Out() << in.rdbuf();
  file_.Commit();
}

}  // namespace app
