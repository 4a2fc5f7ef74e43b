// Hives as real and damaged files come: many siblings, names with a NUL inside, and bytes
// patched to break one name, one value or one subkey list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/MemoryRegistry.h"
#include "platform/RegValueData.h"
#include "platform/hive/HiveBuilder.h"
#include "platform/hive/HiveRegistry.h"
#include "support/TestSupport.h"

namespace {

using namespace platform;

// Builds key trees in a MemoryRegistry, writes them as hive files with BuildHive and reads them
// back through HiveRegistry. This helper lists a key's children by index until kErrorNoMoreItems;
// a child that fails appears as its error number, such as "<1009>", and keeps its place in the
// list. The damage test changes single fields in the file's bytes, which the helpers below locate
// by searching for a name. The last test checks that an overly deep tree is refused before any
// hive is opened.
std::vector<std::string> SubKeys(const RegKey& key, std::vector<WinError>* errors = nullptr) {
  std::vector<std::string> names;
  std::string name;
  for (uint32_t i = 0;; ++i) {
    const auto error = key->EnumSubKey(i, name);
    if (error == kErrorNoMoreItems) break;
    if (errors) errors->push_back(error);
    names.push_back(error ? "<" + std::to_string(error) + ">" : name);
  }
  return names;
}

// Offset in the file of the first occurrence of `text`.
size_t Find(const std::vector<uint8_t>& bytes, const std::string& text) {
  // Only the first match counts, so a text searched for must not occur earlier in the file, for
  // example as part of another name.
  const auto it = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
  EXPECT_NE(it, bytes.end()) << text;
  return static_cast<size_t>(it - bytes.begin());
}

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  // Hive fields are little-endian: 0x7FFFFFF0 is stored as F0 FF FF 7F.
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetU32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | bytes[at + i];
  return v;
}

// Where a key's cell fields are in the file, found by its (ASCII) name: the name follows
// the 76 bytes of the "nk" record.
struct KeyCell {
  size_t nk;  // file offset of "nk"
  uint32_t offset;  // as the hive's references give it
};
KeyCell KeyNamed(const std::vector<uint8_t>& bytes, const std::string& name) {
  const size_t nk = Find(bytes, name) - 76;
  // Checks the record's signature, so that a match somewhere other than in a key's name is noticed
  // before bytes are patched around it.
  EXPECT_EQ(std::string(bytes.begin() + static_cast<long>(nk), bytes.begin() + static_cast<long>(nk) + 2), "nk");
  // References count from the end of the 0x1000-byte file header and point at the cell's four-byte
  // size field, which precedes "nk". An "nk" at 0x1024 therefore has the offset 0x20.
  return KeyCell{nk, static_cast<uint32_t>(nk - 4 - 0x1000)};
}

class HiveShapesTest : public ::testing::Test {
 protected:
  // Returns the path of the written hive. The file name matters only when one test needs two hives
  // side by side, as a second build under the same name would target the same path.
  std::filesystem::path Build(const MemoryRegistry& source, const char* file = "HIVE") {
    BuildHive(source.Root(), dir_ / file);
    return dir_ / file;
  }
  testsupport::TempDir dir_;
};

TEST_F(HiveShapesTest, EverySiblingOfAWideKeyOpensByItsNameInAnyCase) {
  MemoryRegistry source;
  RegKey key;
  for (int i = 0; i < 10000; ++i) {
    // 7919 and 10007 have no common factor, so the 10000 numbers are all different but come out of
    // order: 0, 7919, 5831 and so on. The keys are therefore not created in sorted order.
    ASSERT_EQ(CreateKey(source.Root(), "CLSID\\{" + std::to_string(i * 7919 % 10007) + "-Key}", key), kErrorSuccess);
  }
  for (const char* name : {"Ключ", "ключ2", "Äpfel", "zz"}) ASSERT_EQ(CreateKey(source.Root(), std::string("CLSID\\") + name, key), kErrorSuccess);
  const auto hive = HiveRegistry::Open(Build(source));
  RegKey clsid;
  ASSERT_EQ(OpenKey(hive.Root(), "clsid", clsid), kErrorSuccess);
  const auto names = SubKeys(clsid);
  // 10000 numbered keys and the four added by name.
  ASSERT_EQ(names.size(), 10004u);
  RegKey source_clsid;
  ASSERT_EQ(OpenKey(source.Root(), "CLSID", source_clsid), kErrorSuccess);
  EXPECT_EQ(names, SubKeys(source_clsid));  // the order Windows enumerates
  for (const auto& name : names) {
    std::string upper = name;
    // In the C locale toupper changes ASCII letters only and leaves the bytes of the other UTF-8
    // letters alone, so their case is tested separately below. The cast keeps those bytes from
    // becoming negative arguments, which toupper does not allow.
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(OpenKey(clsid, upper, key), kErrorSuccess) << upper;
  }
  EXPECT_EQ(OpenKey(clsid, "КЛЮЧ2", key), kErrorSuccess);
  EXPECT_EQ(OpenKey(clsid, "äPFEL", key), kErrorSuccess);
  // "{1-Key}" does exist among the siblings; one extra character at the end must prevent a match.
  EXPECT_EQ(OpenKey(clsid, "{1-Key}x", key), kErrorFileNotFound);
  RegKeyInfo info;
  ASSERT_EQ(clsid->QueryInfo(info), kErrorSuccess);
  EXPECT_EQ(info.subKeys, 10004u);
}

TEST_F(HiveShapesTest, NamesWithANulInsideAreKeptWhole) {
  MemoryRegistry source;
  RegKey key;
  // The explicit length of 8 is needed because a string made from the bare literal would stop at
  // the NUL. The two names differ only in their last letter, so comparing just the part before the
  // NUL would confuse them.
  const std::string first("zero\0key", 8), second("zero\0kez", 8);
  ASSERT_EQ(CreateKey(source.Root(), first, key), kErrorSuccess);
  ASSERT_EQ(key->SetValue(MakeDwordValue(std::string("v\0a", 3), 1)), kErrorSuccess);
  ASSERT_EQ(key->SetValue(MakeDwordValue(std::string("v\0b", 3), 2)), kErrorSuccess);
  ASSERT_EQ(CreateKey(source.Root(), second, key), kErrorSuccess);
  const auto hive = HiveRegistry::Open(Build(source));
  EXPECT_EQ(SubKeys(hive.Root()), (std::vector<std::string>{first, second}));
  ASSERT_EQ(OpenKey(hive.Root(), first, key), kErrorSuccess);
  RegValue value;
  // Case is ignored after the NUL too. The data tells the two values apart: 2 belongs to "v\0b", 1
  // to "v\0a".
  ASSERT_EQ(key->QueryValue(std::string("V\0B", 3), value), kErrorSuccess);
  EXPECT_EQ(value.name, std::string("v\0b", 3));
  EXPECT_EQ(RegDataDword(value.data.bytes), 2u);
  // The part before the NUL is not a name by itself, neither for a value here nor for a key below.
  EXPECT_EQ(key->QueryValue("v", value), kErrorFileNotFound);
  EXPECT_EQ(OpenKey(hive.Root(), "zero", key), kErrorFileNotFound);
}

TEST_F(HiveShapesTest, OneDamagedItemIsReportedAndTheRestReads) {
  MemoryRegistry source;
  RegKey key;
  // The broken key sorts between two intact ones, so the listing shows whether reading goes on
  // after it.
  for (const char* path : {"Apps\\Before", "Apps\\BrokenName", "Apps\\Zafter", "Values", "Loop\\Inner"}) {
    ASSERT_EQ(CreateKey(source.Root(), path, key), kErrorSuccess);
  }
  ASSERT_EQ(OpenKey(source.Root(), "Values", key), kErrorSuccess);
  key->SetValue(MakeStringValue("First", "one"));
  key->SetValue(MakeStringValue("BrokenData", "more than four bytes"));
  key->SetValue(MakeStringValue("Last", "three"));
  auto bytes = testsupport::ReadBytes(Build(source));

  const auto broken = KeyNamed(bytes, "BrokenName");
  // The two bytes form the little-endian length 0x7FFF, or 32767.
  bytes[broken.nk + 72] = 0xFF;  // the name's length runs past its cell
  bytes[broken.nk + 73] = 0x7F;
  // A value's name follows the 20 bytes of its "vk" record, so this steps back to the record's
  // start. The data's offset is the field 8 bytes into it.
  const size_t vk = Find(bytes, "BrokenData") - 20;
  PutU32(bytes, vk + 8, 0x7FFFFFF0);  // the data lies outside the file
  const auto loop = KeyNamed(bytes, "Loop");
  // Turns a reference back into a file position: the field at 28 holds the subkey list's offset,
  // the header adds 0x1000, and 4 more bytes skip the cell's size.
  const size_t list = 0x1000 + GetU32(bytes, loop.nk + 28) + 4;
  // The list begins with a two-byte signature and a two-byte count, so its first entry is at 4.
  PutU32(bytes, list + 4, loop.offset);  // Loop's only subkey is Loop itself
  testsupport::WriteBytes(dir_ / "DAMAGED", bytes);

  const auto hive = HiveRegistry::Open(dir_ / "DAMAGED");
  RegKey apps;
  ASSERT_EQ(OpenKey(hive.Root(), "Apps", apps), kErrorSuccess);
  // 1009 is the Windows error for a corrupt registry database. The damaged key still takes up its
  // index, so "Zafter" stays third.
  EXPECT_EQ(SubKeys(apps), (std::vector<std::string>{"Before", "<1009>", "Zafter"}));
  EXPECT_EQ(OpenKey(apps, "Zafter", key), kErrorSuccess);
  EXPECT_EQ(OpenKey(apps, "", key), kErrorSuccess);  // the key itself, never an unreadable sibling

  ASSERT_EQ(OpenKey(hive.Root(), "Values", key), kErrorSuccess);
  RegValue value;
  std::vector<std::string> values;
  for (uint32_t i = 0;; ++i) {
    const auto error = key->EnumValue(i, value);
    if (error == kErrorNoMoreItems) break;
    // The name is added on failure as well: only the data of "BrokenData" is damaged, and its name
    // must still be reported.
    values.push_back(value.name + (error ? "<" + std::to_string(error) + ">" : "=" + RegDataText(value.data.bytes)));
  }
  EXPECT_EQ(values, (std::vector<std::string>{"First=one", "BrokenData<1009>", "Last=three"}));
  EXPECT_EQ(key->QueryValue("Last", value), kErrorSuccess);

  RegKey looped;
  ASSERT_EQ(OpenKey(hive.Root(), "Loop", looped), kErrorSuccess);
  // The entry that leads back to its own parent counts as damaged, so a walk down the tree cannot
  // go round for ever.
  EXPECT_EQ(SubKeys(looped), (std::vector<std::string>{"<1009>"}));
  // Looking the entry up by name gives "not found", while listing it gives the damage error.
  EXPECT_EQ(OpenKey(looped, "Loop", key), kErrorFileNotFound);
  EXPECT_EQ(SubKeys(hive.Root()), (std::vector<std::string>{"Apps", "Loop", "Values"}));
}

TEST_F(HiveShapesTest, BuiltFileGrowsWithItsDataAndHivexshReadsIt) {
  const auto build = [&](int keys, const char* file) {
    MemoryRegistry source;
    RegKey key;
    for (int i = 0; i < keys; ++i) {
      CreateKey(source.Root(), "Wide\\Key" + std::to_string(i), key);
      key->SetValue(MakeStringValue("Name", "value " + std::to_string(i)));
    }
    std::vector<uint8_t> big(40000, 0xAB);
    // The variable still holds the last key created, so "Big" ends up in Key7999 of the large
    // hive. This needs at least one key to be built.
    key->SetValue(MakeBinaryValue("Big", big));
    return std::filesystem::file_size(Build(source, file));
  };
  const auto small = build(2000, "SMALL");
  const auto large = build(8000, "LARGE");
  // Four times the keys may take less than five times the space, which leaves room for overhead
  // but not for quadratic growth, where the factor would approach sixteen.
  EXPECT_LT(large, small * 5) << small << " " << large;
  // The bound is 3,200,000 bytes and includes the 40000 bytes of "Big".
  EXPECT_LT(large, 8000u * 400);  // a few hundred bytes a key, as Windows writes them

  const auto hive = HiveRegistry::Open(dir_ / "LARGE");
  RegKey key;
  ASSERT_EQ(OpenKey(hive.Root(), "Wide\\Key7999", key), kErrorSuccess);
  RegValue value;
  ASSERT_EQ(key->QueryValue("Big", value), kErrorSuccess);
  EXPECT_EQ(value.data.bytes, std::vector<uint8_t>(40000, 0xAB));

  // The skip leaves the test at this point, after the size and reading checks have already run.
  if (std::system("command -v hivexsh >/dev/null 2>&1") != 0) GTEST_SKIP() << "hivexsh is not installed";
  const auto script = dir_ / "script";
  testsupport::WriteFile(script, "cd Wide\\Key7999\nlsval\ncd \\Wide\nls\n");
  const auto out = dir_ / "out";
  // Error output goes to the same file as the listing, so a failed run shows its reason in the
  // assertion's message.
  const std::string command = "hivexsh -f " + script.string() + " " + (dir_ / "LARGE").string() + " >" + out.string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << testsupport::ReadFile(out);
  const auto listing = testsupport::ReadFile(out);
  EXPECT_NE(listing.find("\"Name\"=\"value 7999\""), std::string::npos) << listing.substr(0, 500);
  EXPECT_NE(listing.find("Key4321\n"), std::string::npos);
}

TEST_F(HiveShapesTest, TreesDeeperThanWindowsAllowsAreRefusedNotOverflowed) {
  MemoryRegistry deep;
  RegKey key = deep.Root();
  // The same variable is parent and result, so each round goes one level deeper, to 20000 levels
  // in the end.
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(CreateKey(key, "k", key), kErrorSuccess);
  try {
    BuildHive(deep.Root(), dir_ / "DEEP");
    ADD_FAILURE();
  } catch (const HiveError& error) {
    // The limit is part of the expected text, so changing it or the wording breaks this check.
    EXPECT_NE(std::string(error.what()).find("nested more than 512 levels"), std::string::npos) << error.what();
  }
  MemoryRegistry copy;
  // Copying and deleting report the excessive depth as an error code, where BuildHive throws.
  EXPECT_EQ(CopyTree(deep.Root(), copy.Root()), kErrorBadDb);
  EXPECT_EQ(DeleteTree(deep.Root(), "k"), kErrorBadDb);
}

}  // namespace
