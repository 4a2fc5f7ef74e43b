#pragma once
// The advanced export's PDF: the rows it is handed, laid out as a printout of them, written
// when the last one is in (Finish); without Finish, or when the settings' stop is requested
// while it paints the pages, the target stays as it was.
#include <filesystem>
#include <stop_token>

#include "app/export/ExportFile.h"
#include "app/export/ExportWriter.h"
#include "gui/printing/PrintedRows.h"

namespace gui {

class PdfExportWriter final : public app::ExportWriter {
 public:
  // The document's title is the settings' title, else the file's name without extension.
  PdfExportWriter(const std::filesystem::path& target, const app::ExportSettings& settings);

  void Begin(std::span<const app::ExportColumn> columns) override { rows_.Begin(columns); }
  void GroupRow(uint32_t level, std::string_view text) override { rows_.GroupRow(level, text); }
  void DataRow(std::span<const tables::ValueRef> cells, uint32_t level) override { rows_.DataRow(cells, level); }
  void Finish() override;

 private:
  app::ExportFile file_;  // opened first, so that a target that cannot be written fails at once
  PrintedRows rows_;
  QString title_;
  std::stop_token stop_;
};

}  // namespace gui
