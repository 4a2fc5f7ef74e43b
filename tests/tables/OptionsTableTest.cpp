#include "app/OptionsTable.h"

#include <gtest/gtest.h>

#include "app/DataTable.h"

namespace {

TEST(OptionsTable, OptionSetHasBitZeroAndOneBitPerTrueField) {
  app::DataTable options(app::OptionsLayout());
  EXPECT_EQ(app::DataCollectionOptions(options), 0x1u);  // no row: every field false
  options.Append({{"dcDescription", true}, {"dcProductID", true}, {"dcInstalledApps", false}, {"dcUseWMI", true}});
  EXPECT_EQ(app::DataCollectionOptions(options), 0x1u | 0x2u | 0x10u | 0x40000u);
  EXPECT_EQ(options.Fields()[options.FieldIndex("dcProductID")].label, "Produc tID");
}

}  // namespace
