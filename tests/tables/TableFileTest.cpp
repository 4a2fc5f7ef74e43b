#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/TestSupport.h"
#include "tables/DataTable.h"
#include "tables/ExtendedFloat.h"
#include "tables/ResultTables.h"
#include "tables/TableFile.h"

namespace {

using tables::DataTable;
using tables::FieldType;
using tables::Row;
using testsupport::TempDir;
using Bytes = std::vector<uint8_t>;

tables::TableLayout TinyLayout() {
  return {"tbTiny",
          {{"ID", FieldType::AutoInc, 0, "ID"},
           {"Name", FieldType::String, 10, "Machine Name"},
           {"Count", FieldType::Integer, 0, ""},
           {"Flag", FieldType::Boolean, 0, ""},
           {"When", FieldType::DateTime, 0, ""},
           {"Note", FieldType::Memo, 0, ""}}};
}

// Builds stream bytes by hand, straight from the format's rules.
struct Stream {
  Bytes bytes;
  Stream& Raw(std::initializer_list<int> values) {
    for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Stream& Chars(std::string_view s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  Stream& Short(std::string_view ascii) { return Raw({6, static_cast<int>(ascii.size())}).Chars(ascii); }
  // name, type, size, label, mask, display width, required, read-only, kind, default
  Stream& FieldDef(std::string_view name, std::string_view type, int size, std::string_view label, int width) {
    return Short(name).Short(type).Raw({2, size}).Short(label).Short("").Raw({2, width, 8, 8}).Short("Data").Short("");
  }
};

Bytes TinyHeader() {
  Stream s;
  s.Chars("TPF0").Raw({3, 0xFB, 0x00});  // version 251 needs two bytes
  s.Raw({1})
      .FieldDef("ID", "AutoInc", 0, "ID", 10)
      .FieldDef("Name", "String", 10, "Machine Name", 10)
      .FieldDef("Count", "Integer", 0, "", 10)
      .FieldDef("Flag", "Boolean", 0, "", 10)
      .FieldDef("When", "DateTime", 0, "", 10)
      .FieldDef("Note", "Memo", 0, "", 10)
      .Raw({0});
  s.Raw({1, 0});  // no index definitions
  return s.bytes;
}

Bytes TinyFileBytes() {
  Stream s;
  s.bytes = TinyHeader();
  s.Raw({1});
  // ID 1, "PC1", 300, true, 45000.5, "€"
  s.Raw({1, 2, 0});
  s.Raw({8, 2, 1}).Raw({8}).Short("PC1").Raw({8, 3, 0x2C, 0x01}).Raw({8, 9});
  s.Raw({8, 5, 0, 0, 0, 0, 0, 0x80, 0xC8, 0xAF, 0x0E, 0x40});
  s.Raw({8, 20, 3, 0, 0, 0, 0xE2, 0x82, 0xAC});
  s.Raw({0});
  // ID 2, empty, -100000, false, empty, 256 x "a"
  s.Raw({1, 2, 0});
  s.Raw({8, 2, 2}).Raw({9}).Raw({8, 4, 0x60, 0x79, 0xFE, 0xFF}).Raw({8, 8}).Raw({9});
  s.Raw({8, 12, 0x00, 0x01, 0, 0}).Chars(std::string(256, 'a'));
  s.Raw({0});
  s.Raw({0});
  return s.bytes;
}

void FillTiny(DataTable& t) {
  t.Append({{"Name", "PC1"}, {"Count", 300}, {"Flag", true}, {"When", base::DateTime{45000.5}}, {"Note", "€"}});
  t.Append({{"Count", -100000}, {"Flag", false}, {"Note", std::string(256, 'a')}});
}

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

TEST(ExtendedFloat, KnownValuesEncodeAndDecodeExactly) {
  struct Case {
    double value;
    std::array<uint8_t, 10> bytes;
  };
  const Case cases[] = {
      {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {45000.5, {0, 0, 0, 0, 0, 0x80, 0xC8, 0xAF, 0x0E, 0x40}},
      {-2.5, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}},
      {0.25, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFD, 0x3F}},
      {0.1, {0, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
      {-36522.75, {0, 0, 0, 0, 0, 0xC0, 0xAA, 0x8E, 0x0E, 0xC0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tables::EncodeExtended(c.value), c.bytes) << c.value;
    EXPECT_EQ(tables::DecodeExtended(c.bytes), c.value) << c.value;
  }
  // A value with more precision than a double rounds to the nearest double.
  const std::array<uint8_t, 10> tenth{0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F};
  EXPECT_EQ(tables::DecodeExtended(tenth), 0.1);
  for (double v : {std::ldexp(1.0, -1074), std::ldexp(3.0, -1060), 1.7976931348623157e308, -0.0, 1e-300})
    EXPECT_EQ(tables::DecodeExtended(tables::EncodeExtended(v)), v) << v;
  EXPECT_TRUE(std::isinf(tables::DecodeExtended(tables::EncodeExtended(INFINITY))));
  EXPECT_TRUE(std::isnan(tables::DecodeExtended(tables::EncodeExtended(NAN))));
  const std::array<uint8_t, 10> huge{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x7F};  // beyond a double
  EXPECT_TRUE(std::isinf(tables::DecodeExtended(huge)));
}

TEST(TableFile, WritesTheLayoutByteForByte) {
  DataTable t(TinyLayout());
  FillTiny(t);
  EXPECT_EQ(tables::SerializeTableFile(t.Fields(), t.Rows()), Text(TinyFileBytes()));
}

TEST(TableFile, ReadsWhatItWritesIncludingEveryKindOfValue) {
  TempDir dir;
  DataTable t(TinyLayout());
  FillTiny(t);
  t.Append({{"Name", "Ä€ß😀"}, {"When", base::DateTime{-1.25}}, {"Note", std::string(300, 'x') + "ü"}});
  t.Append({{"Name", std::string(255, 'n')}, {"Count", 127}, {"Note", std::string(255, 'y')}});
  t.Append({{"Count", -129}, {"Note", ""}});
  tables::SaveTableFile(t, dir / "t.sif");

  DataTable back(TinyLayout());
  tables::LoadTableFile(back, dir / "t.sif");
  ASSERT_EQ(back.RowCount(), t.RowCount());
  for (size_t i = 0; i < t.RowCount(); ++i) {
    EXPECT_TRUE(back.RowAt(i).SameValues(t.RowAt(i))) << i;
    EXPECT_EQ(back.RowAt(i).Id(), t.RowAt(i).Id());
  }
  EXPECT_EQ(back.RowAt(4).Text(5), "");  // empty text is not an empty field
  EXPECT_FALSE(back.RowAt(4).IsNull(5));
  EXPECT_EQ(tables::SerializeTableFile(back.Fields(), back.Rows()), testsupport::ReadFile(dir / "t.sif"));
}

TEST(TableFile, ShortTextIsWindows1252AndDateZeroIsEmpty) {
  Stream s;
  s.bytes = TinyHeader();
  s.Raw({1, 1, 2, 0, 8, 2, 9});
  s.Raw({8, 6, 4, 0x80, 'P', 0xE9, 0x9F});  // "€Pé" and Ÿ in 1252
  s.Raw({9, 9, 8, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 12, 1, 0, 0, 0, 0xE4});  // date 0, long-form "ä"
  s.Raw({0, 0});
  const auto fields = TinyLayout().fields;
  const auto contents = tables::ParseTableFile(Text(s.bytes), &fields);
  ASSERT_EQ(contents.rows.size(), 1u);
  const Row& row = contents.rows[0];
  EXPECT_EQ(row.Int(0), 9);
  EXPECT_EQ(row.Text(1), "€PéŸ");
  EXPECT_TRUE(row.IsNull(2));
  EXPECT_TRUE(row.IsNull(3));
  EXPECT_TRUE(row.IsNull(4));  // date 0 reads as empty
  EXPECT_EQ(row.Text(5), "ä");
}

TEST(TableFile, AssignsByPositionAndFillsOnlyTheLeadingFields) {
  TempDir dir;
  // A file from a table with two fields under other names.
  DataTable small({"tbOld", {{"Key", FieldType::AutoInc, 0, ""}, {"Label", FieldType::Memo, 0, ""}}});
  small.Append({{"Label", "a long machine name"}});
  small.Append({{"Label", "B"}});
  tables::SaveTableFile(small, dir / "old.sif");

  DataTable t(TinyLayout());
  tables::LoadTableFile(t, dir / "old.sif");
  ASSERT_EQ(t.RowCount(), 2u);
  EXPECT_EQ(t.RowAt(0).Id(), 1);
  EXPECT_EQ(t.RowAt(0).Text(1), "a long mac");  // cut to the reading table's size
  for (size_t i = 2; i < t.FieldCount(); ++i) EXPECT_TRUE(t.RowAt(1).IsNull(i));

  // A file with more fields than the table: the extra values are read and left aside.
  DataTable tiny(TinyLayout());
  FillTiny(tiny);
  tables::SaveTableFile(tiny, dir / "tiny.sif");
  DataTable narrow({"tbNarrow", {{"ID", FieldType::AutoInc, 0, ""}, {"Name", FieldType::String, 80, ""}}});
  tables::LoadTableFile(narrow, dir / "tiny.sif");
  EXPECT_EQ(narrow.RowAt(0).Text(1), "PC1");
}

TEST(TableFile, MergingKeepsBothSetsWithSharedIdsAndNumbersOnAboveThem) {
  TempDir dir;
  DataTable t(tables::StatusQueueLayout());
  for (int i = 0; i < 3; ++i) t.Append({{"MachineName", "PC" + std::to_string(i)}});
  tables::SaveTableFile(t, dir / "r.sif");
  tables::LoadTableFile(t, dir / "r.sif");
  ASSERT_EQ(t.RowCount(), 6u);
  EXPECT_EQ(t.RowAt(3).Id(), 1);
  EXPECT_EQ(t.RowAt(5).Text(tables::status_queue::MachineName), "PC2");
  EXPECT_EQ(t.Append({}), 4);

  DataTable fresh(tables::StatusQueueLayout());
  tables::LoadTableFile(fresh, dir / "r.sif");
  EXPECT_EQ(fresh.NextId(), 4);
}

TEST(TableFile, SavingWritesEveryRowWhateverTheFilterAndReportsProgress) {
  TempDir dir;
  DataTable t(tables::StatusQueueLayout());
  for (int i = 0; i < 250; ++i) t.Append({{"MachineName", "PC" + std::to_string(i)}});
  t.SetFilter("MachineName = 'PC7'");
  struct ProgressLog : tables::TableObserver {
    std::vector<std::pair<int, tables::BulkKind>> seen;
    void Progress(int p, tables::BulkKind k) override { seen.emplace_back(p, k); }
  } progress;
  t.AddObserver(&progress);
  tables::SaveTableFile(t, dir / "all.sif");
  ASSERT_FALSE(progress.seen.empty());
  EXPECT_EQ(progress.seen.back(), std::make_pair(100, tables::BulkKind::Save));
  EXPECT_TRUE(std::ranges::is_sorted(progress.seen));
  t.RemoveObserver(&progress);

  DataTable back(tables::StatusQueueLayout());
  back.AddObserver(&progress);
  progress.seen.clear();
  tables::LoadTableFile(back, dir / "all.sif");
  EXPECT_EQ(back.RowCount(), 250u);
  EXPECT_EQ(progress.seen.back(), std::make_pair(100, tables::BulkKind::Load));
  back.RemoveObserver(&progress);
}

TEST(TableFile, UnknownFieldTypeIsRefusedAndTheTableKeepsItsRows) {
  TempDir dir;
  Stream s;
  s.Chars("TPF0").Raw({3, 0xFB, 0}).Raw({1}).FieldDef("ID", "AutoInc", 0, "ID", 10);
  s.FieldDef("Price", "Currency", 0, "", 10).Raw({0, 1, 0, 1, 0});
  testsupport::WriteBytes(dir / "odd.sif", s.bytes);
  DataTable t(TinyLayout());
  FillTiny(t);
  try {
    tables::LoadTableFile(t, dir / "odd.sif");
    FAIL() << "no error";
  } catch (const tables::TableFileError& e) {
    EXPECT_EQ(e.Problem(), "Unknown field type (Currency)");
    EXPECT_NE(std::string(e.what()).find("odd.sif"), std::string::npos);
  }
  EXPECT_EQ(t.RowCount(), 2u);
}

TEST(TableFile, HostileOrDamagedFilesAreRefusedAndChangeNothing) {
  const Bytes good = TinyFileBytes();
  DataTable t(TinyLayout());
  t.Append({{"Name", "keep"}});
  const auto refuses = [&](const Bytes& bytes, const std::string& label) {
    EXPECT_THROW(tables::ParseTableFile(Text(bytes), &t.Fields()), tables::TableFileError) << label;
    EXPECT_THROW(tables::ParseTableFile(Text(bytes)), tables::TableFileError) << label;
  };
  // Every truncation of a good file.
  for (size_t n = 0; n < good.size(); ++n) refuses(Bytes(good.begin(), good.begin() + static_cast<long>(n)), "cut at " + std::to_string(n));

  const size_t records = TinyHeader().size();
  const auto patched = [&](size_t at, std::initializer_list<int> replacement) {
    Bytes b = good;
    std::copy(replacement.begin(), replacement.end(), b.begin() + static_cast<long>(at));
    return b;
  };
  refuses(patched(0, {'T', 'P', 'F', '1'}), "signature");
  // Offsets in the first record: +4 ID, +7 Name, +13 Count, +17 Flag, +19 When.
  refuses(patched(records + 8, {12, 0xFF, 0xFF, 0xFF, 0x7F}), "huge length");
  refuses(patched(records + 8, {7}), "unknown tag");
  refuses(patched(records + 5, {6, 1}), "text in the auto-increment field");
  refuses(patched(records + 8, {20, 3, 0, 0, 0, 0xC3, 0x28, 0x41}), "invalid UTF-8");
  refuses(patched(records + 19, {8, 5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}), "NaN date");
  refuses(patched(records + 1, {2}), "a record that is not a list");
  Bytes extra = TinyHeader();
  for (int v : {1, 1, 2, 0}) extra.push_back(static_cast<uint8_t>(v));
  for (int i = 0; i < 7; ++i) extra.push_back(9);  // one "is empty" flag too many
  extra.insert(extra.end(), {0, 0});
  refuses(extra, "more values than fields");
  Bytes missing = TinyHeader();
  missing.insert(missing.end(), {1, 1, 2, 0, 9, 9, 0, 0});
  refuses(missing, "fewer values than fields");

  TempDir dir;
  testsupport::WriteBytes(dir / "cut.sif", Bytes(good.begin(), good.end() - 3));
  EXPECT_THROW(tables::LoadTableFile(t, dir / "cut.sif"), tables::TableFileError);
  EXPECT_THROW(tables::LoadTableFile(t, dir / "missing.sif"), tables::TableFileError);
  ASSERT_EQ(t.RowCount(), 1u);
  EXPECT_EQ(t.First().Text(1), "keep");
  EXPECT_EQ(t.Append({}), 2);
}

TEST(TableFile, SavingReplacesTheFileWholeOrNotAtAll) {
  TempDir dir;
  DataTable t(TinyLayout());
  FillTiny(t);
  testsupport::WriteFile(dir / "t.sif", "old content");
  std::filesystem::permissions(dir / "t.sif", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  tables::SaveTableFile(t, dir / "t.sif");
  EXPECT_EQ(testsupport::ReadBytes(dir / "t.sif"), TinyFileBytes());
  EXPECT_EQ(std::filesystem::status(dir / "t.sif").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  std::filesystem::create_directory(dir / "folder.sif");
  EXPECT_THROW(tables::SaveTableFile(t, dir / "folder.sif"), tables::TableFileError);
  EXPECT_THROW(tables::SaveTableFile(t, dir / "no" / "such" / "t.sif"), tables::TableFileError);
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 2u);  // no temporary file left behind

  tables::SaveTableFile(t, dir / "secret.acr", base::FileAccess::OwnerOnly);
  EXPECT_EQ(std::filesystem::status(dir / "secret.acr").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
