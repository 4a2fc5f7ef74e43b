#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "tables/ResultTables.h"
#include "tables/TableFile.h"
#include "tables/TableFileReader.h"

namespace {

using tables::FieldType;
using tables::Row;
using testsupport::TempDir;

// The reader takes a file in pieces of 64 KiB; these tests put the joins everywhere.
constexpr size_t kPiece = size_t{1} << 16;

std::vector<tables::Field> Fields(size_t labelLength) {
  return {{"ID", FieldType::AutoInc, 0, "ID"},
          {"Name", FieldType::String, 40, std::string(labelLength, 'L')},
          {"Count", FieldType::Integer, 0, ""},
          {"Flag", FieldType::Boolean, 0, ""},
          {"When", FieldType::DateTime, 0, ""},
          {"Note", FieldType::Memo, 0, ""}};
}

// Rows with every kind of value, text in each of the stream's three forms, and now and then
// a value longer than a piece.
std::vector<Row> SomeRows(const std::vector<tables::Field>& fields, size_t count) {
  std::vector<Row> rows;
  for (size_t i = 0; i < count; ++i) {
    const std::string note = i % 97 == 5 ? std::string(kPiece + 11, 'n') : i % 3 ? "Ä€ß" : std::string(300, 'x');
    const std::string name = "PC" + std::to_string(i);
    const std::vector<tables::ValueRef> values{static_cast<int32_t>(i + 1),
                                               i % 5 != 4 ? tables::ValueRef(name) : tables::ValueRef(),
                                               static_cast<int32_t>(i * 7919 - 100000),
                                               i % 2 == 0,
                                               base::DateTime{45000.25 + static_cast<double>(i)},
                                               note};
    rows.push_back(Row::Build(fields, values));
  }
  return rows;
}

std::vector<Row> ReadStreamed(const std::filesystem::path& path, const std::vector<tables::Field>* fields) {
  tables::TableFileReader reader(path, fields);
  std::vector<Row> rows;
  while (auto row = reader.Next()) rows.push_back(std::move(*row));
  EXPECT_EQ(reader.Percent(), 100);
  EXPECT_FALSE(reader.Next());
  return rows;
}

// The problem the reader of memory finds in these bytes, and the one the reader of the file
// finds (with the file's name before it).
std::pair<std::string, std::string> Problems(const std::string& bytes, const std::filesystem::path& path) {
  std::string inMemory, inFile;
  try {
    tables::ParseTableFile(bytes);
  } catch (const tables::TableFileError& e) {
    inMemory = e.what();
  }
  testsupport::WriteFile(path, bytes);
  try {
    ReadStreamed(path, nullptr);
  } catch (const tables::TableFileError& e) {
    inFile = e.Problem();
    EXPECT_EQ(std::string(e.what()), path.string() + ": " + inFile);
  }
  return {inMemory, inFile};
}

// A join between two pieces can fall on any byte of a record: the label's length moves the
// records along by one byte at a time, across a whole record.
TEST(TableFileReader, ReadsAFileInPiecesExactlyAsWholeWhereverThePiecesJoin) {
  TempDir dir;
  for (size_t shift = 0; shift < 60; ++shift) {
    const auto fields = Fields(shift);
    const std::vector<Row> rows = SomeRows(fields, 330);
    const std::string bytes = tables::SerializeTableFile(fields, rows);
    ASSERT_GT(bytes.size(), 4 * kPiece);
    testsupport::WriteFile(dir / "t.sif", bytes);

    const tables::TableFileContents whole = tables::ParseTableFile(bytes, &fields);
    const std::vector<Row> streamed = ReadStreamed(dir / "t.sif", &fields);
    ASSERT_EQ(streamed.size(), rows.size()) << shift;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_TRUE(streamed[i].SameValues(rows[i])) << shift << " row " << i;
      EXPECT_TRUE(streamed[i].SameValues(whole.rows[i])) << shift << " row " << i;
    }
    // Without fields: the file's own, text uncut.
    tables::TableFileReader own(dir / "t.sif");
    EXPECT_EQ(own.FileFields(), fields);
    EXPECT_EQ(own.RowFields()[1].type, FieldType::Memo);
    EXPECT_EQ(own.Version(), tables::kTableFileVersion);
    ASSERT_TRUE(own.Next());
  }
}

TEST(TableFileReader, DamagedFilesFailAsTheWholeFileReaderFailsNamingTheFile) {
  TempDir dir;
  const auto fields = Fields(3);
  const std::vector<Row> rows = SomeRows(fields, 300);
  const std::string good = tables::SerializeTableFile(fields, rows);
  ASSERT_GT(good.size(), 2 * kPiece + 100);

  std::vector<std::pair<std::string, std::string>> damaged;
  for (const size_t cut : {size_t{0}, size_t{3}, size_t{40}, kPiece - 1, kPiece, kPiece + 1, kPiece + 5, 2 * kPiece + 77,
                           good.size() - 1})
    damaged.emplace_back("cut at " + std::to_string(cut), good.substr(0, cut));
  std::string hugeText = good;  // the first record's name: a 4-byte length of 2 GiB
  const size_t name = tables::SerializeTableFile(fields, {}).size() - 1 + 7;
  ASSERT_EQ(hugeText[name], 6);
  hugeText.replace(name, 2, std::string("\x0c\xff\xff\xff\x7f", 5));
  damaged.emplace_back("huge length", hugeText);
  // A record that starts beyond the first piece without being a list.
  size_t record = 0;
  for (size_t k = 1; record < kPiece; ++k) record = tables::SerializeTableFile(fields, {rows.begin(), rows.begin() + static_cast<long>(k)}).size() - 1;
  std::string wrongTag = good;
  ASSERT_EQ(wrongTag[record], 1);
  wrongTag[record] = 7;
  damaged.emplace_back("no list where a record starts", wrongTag);
  damaged.emplace_back("not a table file", "TPF1" + good.substr(4));

  for (const auto& [label, bytes] : damaged) {
    const auto [inMemory, inFile] = Problems(bytes, dir / "d.sif");
    EXPECT_FALSE(inMemory.empty()) << label;
    EXPECT_EQ(inFile, inMemory) << label;
  }
}

TEST(TableFileReader, AfterAnErrorItGivesNothingMoreAndFilesThatAreNoneAreRefused) {
  TempDir dir;
  const auto fields = Fields(0);
  const std::string good = tables::SerializeTableFile(fields, SomeRows(fields, 10));
  testsupport::WriteFile(dir / "cut.sif", good.substr(0, good.size() - 30));
  tables::TableFileReader reader(dir / "cut.sif", &fields);
  size_t rows = 0;
  EXPECT_THROW(while (reader.Next()) ++rows, tables::TableFileError);
  EXPECT_EQ(rows, 9u);
  EXPECT_FALSE(reader.Next());

  std::filesystem::create_directory(dir / "folder.sif");
  for (const char* name : {"missing.sif", "folder.sif"}) {
    try {
      tables::TableFileReader none(dir / name);
      ADD_FAILURE() << name;
    } catch (const tables::TableFileError& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

}  // namespace
