// What a grid's column menu shows and checks, for each kind of grid and column.
#include <gtest/gtest.h>

#include <string>

#include "app/GridColumnMenu.h"

namespace {

using app::ColumnMenuFacts;
using app::ColumnMenuState;
using tables::ColumnAlignment;

struct Case {
  std::string name;
  ColumnMenuFacts facts;
  ColumnMenuState expected;
};

class GridColumnMenuTest : public testing::TestWithParam<Case> {};

TEST_P(GridColumnMenuTest, ShowsAndChecks) { EXPECT_EQ(app::ColumnMenuStateFor(GetParam().facts), GetParam().expected); }

constexpr auto kRight = ColumnAlignment::Right;
constexpr auto kCenter = ColumnAlignment::Center;

INSTANTIATE_TEST_SUITE_P(
    Grids, GridColumnMenuTest,
    testing::Values(
        // A dialog's grid: neither sorts nor groups; only the column items.
        Case{"plain", {}, {}},
        Case{"sortsUnsortedColumn", {.sortsByHeaderClick = true}, {.sortShown = true}},
        Case{"sortedAscending",
             {.sortsByHeaderClick = true, .sortedDescending = false},
             {.sortShown = true, .ascendingChecked = true}},
        Case{"sortedDescending",
             {.sortsByHeaderClick = true, .sortedDescending = true},
             {.sortShown = true, .descendingChecked = true}},
        // A grid that does not sort by header click shows no direction, whatever its order.
        Case{"sortedButNotByClick", {.sortedDescending = true}, {}},
        Case{"groupsThisColumn", {.groups = true, .columnGroupable = true}, {.groupByShown = true}},
        // The queue's status image column cannot be grouped, nor can any column of a grid
        // without a group panel.
        Case{"columnNotGroupable", {.groups = true, .columnGroupable = false}, {}},
        Case{"gridDoesNotGroup", {.groups = false, .columnGroupable = true}, {}},
        Case{"selectorOpen", {.selectorOpen = true}, {.selectorChecked = true}},
        Case{"alignedRight", {.alignment = kRight}, {.alignmentChecked = kRight}},
        Case{"everything",
             {.sortsByHeaderClick = true,
              .groups = true,
              .columnGroupable = true,
              .sortedDescending = false,
              .selectorOpen = true,
              .alignment = kCenter},
             {.sortShown = true,
              .ascendingChecked = true,
              .groupByShown = true,
              .selectorChecked = true,
              .alignmentChecked = kCenter}}),
    [](const testing::TestParamInfo<Case>& test) { return test.param.name; });

}  // namespace
