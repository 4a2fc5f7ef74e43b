// The results page's menus as they open: the three "Export Data" drop-downs with and
// without data, the format each quick export writes, and which items of the multi-tasking
// list's context menu show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ResultMenus.h"

namespace app {
namespace {

// The menu as the user reads it, a separator as "-".
std::string Shown(const std::vector<ExportMenuItem>& items) {
  std::string text;
  for (ExportMenuItem item : items) {
    if (!text.empty()) text += " | ";
    text += item == ExportMenuItem::Separator ? std::string("-") : std::string(ExportMenuItemText(item));
  }
  return text;
}

TEST(ResultMenusTest, ExportDataMenusOfferTheExportsOnlyWithData) {
  struct Case {
    const char* menu;
    std::vector<ExportMenuItem> (*build)(bool);
    bool hasData;
    const char* shown;
  };
  const Case cases[] = {
      {"detailed results", DetailedResultsExportMenu, true,
       "Export as HTML | Export as EXCEL | Export as XML | - | &Export Advanced | -"},
      {"detailed results", DetailedResultsExportMenu, false, "- | NO DATA AVAILABLE"},
      {"result list", ResultListExportMenu, true, "&Export Advanced | -"},
      {"result list", ResultListExportMenu, false, "- | NO DATA AVAILABLE"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(c.build(c.hasData)), c.shown) << c.menu << " data " << c.hasData;
}

TEST(ResultMenusTest, OnlyTheThreeQuickExportsWriteAFormatOfTheirOwn) {
  struct Case {
    ExportMenuItem item;
    std::optional<ExportFormat> format;
  };
  const Case cases[] = {
      {ExportMenuItem::ExportHtml, ExportFormat::Html}, {ExportMenuItem::ExportExcel, ExportFormat::Xls},
      {ExportMenuItem::ExportXml, ExportFormat::Xml},   {ExportMenuItem::ExportAdvanced, std::nullopt},
      {ExportMenuItem::NoData, std::nullopt},           {ExportMenuItem::Separator, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(QuickExportFormat(c.item), c.format) << ExportMenuItemText(c.item);
}

TEST(ResultMenusTest, MultiTaskingMenuHidesWhatNeedsLinesOnAnEmptyList) {
  struct Case {
    bool hasLines;
    MultiTaskingMenuState shown;
  };
  const Case cases[] = {
      {false, {.loadFromFile = true, .saveToFile = false, .exportData = false, .clear = false}},
      {true, {.loadFromFile = true, .saveToFile = true, .exportData = true, .clear = true}},
  };
  for (const Case& c : cases) EXPECT_EQ(MultiTaskingMenuStateFor(c.hasLines), c.shown) << "lines " << c.hasLines;
}

}  // namespace
}  // namespace app
