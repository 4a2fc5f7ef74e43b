#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "tables/ListViewFile.h"

namespace {

using tables::ListViewFileError;
using tables::ListViewLine;
using testsupport::TempDir;

TEST(ListViewFile, LayoutAndRoundTrip) {
  const std::vector<ListViewLine> lines{{"CORP", 0, {"PC1", "Windows XP: BCDFG-€"}}, {"LAB", -1, {}}};
  const std::string bytes = tables::SerializeListViewFile(lines);
  const std::string expected = std::string("LVF\x02\x00", 5) +                                   // two lines
                               std::string("\x02\x00\x00\x00\x00\x00\x04\x00", 8) + "CORP" +    // 2 sub-items, image 0
                               std::string("\x03\x00", 2) + "PC1" + std::string("\x13\x00", 2) +
                               "Windows XP: BCDFG-\x80" +                                       // "€" in 1252
                               std::string("\x00\x00\xFF\xFF\xFF\xFF\x03\x00", 8) + "LAB";      // image -1
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(tables::ParseListViewFile(bytes), lines);

  TempDir dir;
  tables::SaveListViewFile(lines, dir / "r.dat");
  EXPECT_EQ(tables::LoadListViewFile(dir / "r.dat"), lines);
  tables::SaveListViewFile({}, dir / "empty.dat");
  EXPECT_TRUE(tables::LoadListViewFile(dir / "empty.dat").empty());
}

TEST(ListViewFile, MissingFileAndWrongStartGiveTheTwoMessages) {
  TempDir dir;
  try {
    tables::LoadListViewFile(dir / "gone.dat");
    FAIL() << "no error";
  } catch (const ListViewFileError& e) {
    EXPECT_EQ(e.GetKind(), ListViewFileError::Kind::Missing);
    EXPECT_STREQ(e.what(), "File \"gone.dat\" does not exist!");
    EXPECT_EQ(e.Title(), "I/O Error");
  }
  testsupport::WriteFile(dir / "other.dat", "TPF0 not a list");
  try {
    tables::LoadListViewFile(dir / "other.dat");
    FAIL() << "no error";
  } catch (const ListViewFileError& e) {
    EXPECT_EQ(e.GetKind(), ListViewFileError::Kind::NotListView);
    EXPECT_STREQ(e.what(), "\"other.dat\" is not a ListView file!");
    EXPECT_EQ(e.Title(), "I/O Error");
  }
}

TEST(ListViewFile, DamagedFilesAreRefusedWhole) {
  const std::string good = tables::SerializeListViewFile({{"CORP", 1, {"PC1", "failed"}}, {"X", 0, {"Y"}}});
  for (size_t n = 3; n < good.size(); ++n) {
    try {
      tables::ParseListViewFile(good.substr(0, n));
      ADD_FAILURE() << "cut at " << n;
    } catch (const ListViewFileError& e) {
      EXPECT_EQ(e.GetKind(), ListViewFileError::Kind::Other);
      EXPECT_TRUE(e.Title().empty());
    }
  }
  // A count far beyond the data.
  EXPECT_THROW(tables::ParseListViewFile(std::string("LVF\xFF\xFF\xFF\xFF", 7)), ListViewFileError);
  // More lines than the format can count are refused instead of being dropped.
  EXPECT_THROW(tables::SerializeListViewFile(std::vector<ListViewLine>(65536)), ListViewFileError);
}

}  // namespace
