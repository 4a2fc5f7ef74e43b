#include <gtest/gtest.h>

#include <set>

#include "app/export/ExportFormat.h"
#include "app/export/ExportText.h"
#include "app/export/ExportWriter.h"
#include "support/TestSupport.h"

namespace {

using app::ExportFormat;

// The command line's names and the file dialogs' extensions; only the quick exports' forms
// carry group rows.
TEST(ExportFormats, EachFormatHasItsNameExtensionAndGrouping) {
  struct Case {
    ExportFormat format;
    std::string_view name, extension;
    bool grouped;
  };
  const Case cases[] = {
      {ExportFormat::Html, "html", "html", true}, {ExportFormat::Xls, "xls", "xls", true},
      {ExportFormat::Xml, "xml", "xml", true},    {ExportFormat::Csv, "csv", "csv", false},
      {ExportFormat::Text, "txt", "txt", false},  {ExportFormat::Xlsx, "xlsx", "xlsx", false},
      {ExportFormat::Json, "json", "json", false},
  };
  ASSERT_EQ(app::ExportFormats().size(), std::size(cases));
  std::set<std::string_view> descriptions;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const app::ExportFormatInfo& info = app::InfoOf(c.format);
    EXPECT_EQ(info.format, c.format);
    EXPECT_EQ(info.name, c.name);
    EXPECT_EQ(info.extension, c.extension);
    EXPECT_EQ(info.grouped, c.grouped);
    EXPECT_TRUE(descriptions.insert(info.description).second) << "two formats are described alike";
    EXPECT_EQ(app::ExportFormatNamed(c.name), c.format);
    EXPECT_EQ(app::ExportFormatNamed(std::string(1, char(c.name[0] - 'a' + 'A')) + std::string(c.name.substr(1))),
              c.format);
  }
  EXPECT_EQ(app::ExportFormatNamed("text"), std::nullopt);
  EXPECT_EQ(app::ExportFormatNamed(""), std::nullopt);
}

// PDF is laid out by the desktop program: the advanced export dialog offers it after the
// others, grouped as printed; the core neither names it for the command line nor writes it.
TEST(ExportFormats, PdfIsTheDesktopProgramsOwn) {
  const app::ExportFormatInfo& pdf = app::InfoOf(ExportFormat::Pdf);
  EXPECT_EQ(pdf.format, ExportFormat::Pdf);
  EXPECT_EQ(pdf.name, "pdf");
  EXPECT_EQ(pdf.extension, "pdf");
  EXPECT_TRUE(pdf.grouped);
  EXPECT_TRUE(pdf.desktopOnly);
  const auto offered = app::AdvancedExportFormats();
  ASSERT_EQ(offered.size(), app::ExportFormats().size() + 1);
  EXPECT_EQ(offered.back().format, ExportFormat::Pdf);
  for (size_t i = 0; i < app::ExportFormats().size(); ++i) {
    EXPECT_EQ(offered[i].format, app::ExportFormats()[i].format);
    EXPECT_FALSE(offered[i].desktopOnly);
    EXPECT_NE(offered[i].description, pdf.description);
  }
  EXPECT_EQ(app::ExportFormatNamed("pdf"), std::nullopt);
  EXPECT_EQ(app::ExportFormatNamed("PDF"), std::nullopt);

  testsupport::TempDir dir;
  const std::filesystem::path file = dir / "x.pdf";
  try {
    app::MakeExportWriter(ExportFormat::Pdf, file);
    ADD_FAILURE() << "MakeExportWriter wrote PDF";
  } catch (const app::ExportError& e) {
    EXPECT_EQ(std::string(e.what()), file.string() + ": " + app::kPdfByDesktop);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(ExportFormats, CaptionsBecomeNamesEveryXmlParserTakes) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Machine", "Machine"},
      {"Scanned from key", "Scanned_from_key"},
      {"Z\xC3\xA4hler \xE2\x82\xAC", "Z\xC3\xA4hler__"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"2nd", "_2nd"},
      {"-x", "_-x"},
      {"xmlData", "_xmlData"},
      {"XML", "_XML"},
      {"a:b<c>&d", "a_b_c__d"},
      {"", "_"},
      {"\xE4", "\xC3\xA4"},  // a stray byte is read as Windows-1252
  };
  for (const auto& [caption, name] : cases) EXPECT_EQ(app::XmlName(caption), name) << caption;
}

}  // namespace
