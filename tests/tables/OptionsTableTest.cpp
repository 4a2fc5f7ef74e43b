#include <gtest/gtest.h>

#include "tables/DataTable.h"
#include "tables/OptionsTable.h"

namespace {

TEST(OptionsTable, OptionSetHasBitZeroAndOneBitPerTrueField) {
  tables::DataTable options(tables::OptionsLayout());
  EXPECT_EQ(tables::DataCollectionOptions(options), 0x1u);  // no row: every field false
  options.Append({{"dcDescription", true}, {"dcProductID", true}, {"dcInstalledApps", false}, {"dcUseWMI", true}});
  EXPECT_EQ(tables::DataCollectionOptions(options), 0x1u | 0x2u | 0x10u | 0x40000u);
  EXPECT_EQ(options.Fields()[options.FieldIndex("dcProductID")].label, "Produc tID");
}

}  // namespace
