#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/MemoryRegistry.h"
#include "platform/RegName.h"
#include "platform/RegValueData.h"

namespace {

using namespace platform;

std::vector<std::string> SubKeys(const RegKey& key) {
  std::vector<std::string> names;
  std::string name;
  for (uint32_t i = 0; key->EnumSubKey(i, name) == kErrorSuccess; ++i) names.push_back(name);
  return names;
}

std::vector<std::string> ValueNames(const RegKey& key) {
  std::vector<std::string> names;
  RegValue value;
  for (uint32_t i = 0; key->EnumValue(i, value) == kErrorSuccess; ++i) names.push_back(value.name);
  return names;
}

TEST(RegName, ComparesWithoutCaseLikeWindows) {
  EXPECT_TRUE(RegNameEquals("Software\\Microsoft", "SOFTWARE\\microsoft"));
  EXPECT_TRUE(RegNameEquals("émile", "ÉMILE"));
  EXPECT_TRUE(RegNameEquals("Ключ", "КЛЮЧ"));
  EXPECT_TRUE(RegNameEquals("ąČ", "Ąč"));
  EXPECT_FALSE(RegNameEquals("Größe", "GRÖSSE"));  // no one-letter upper case for ß
  EXPECT_FALSE(RegNameEquals("a", "b"));
  EXPECT_TRUE(RegNameLess("alpha", "Beta"));
}

TEST(RegValueData, StoredStringsConvertToAnsiFormAndBack) {
  const auto multi = MakeMultiStringValue("m", {"Käse", "\xF0\x9F\x94\x91"});
  const auto ansi = StoredToAnsi(multi.data);
  EXPECT_EQ(std::string(ansi.bytes.begin(), ansi.bytes.end()), std::string("Käse\0\xF0\x9F\x94\x91\0\0", 12));
  EXPECT_EQ(AnsiToStored(ansi).bytes, multi.data.bytes);
  EXPECT_EQ(RegDataStrings(multi.data.bytes), (std::vector<std::string>{"Käse", "\xF0\x9F\x94\x91"}));
  const auto binary = MakeBinaryValue("b", {0xFF, 0xFE, 0x00});
  EXPECT_EQ(StoredToAnsi(binary.data).bytes, binary.data.bytes);
  EXPECT_EQ(RegDataText(MakeStringValue("s", "text", kRegExpandSz).data.bytes), "text");
}

TEST(MemoryRegistry, KeysAreCaseInsensitiveKeepTheirCaseAndEnumerateSorted) {
  MemoryRegistry store;
  RegKey vendor;
  bool created = false;
  ASSERT_EQ(CreateKey(store.Root(), "HKEY_LOCAL_MACHINE\\Software\\Vendor", vendor, created), kErrorSuccess);
  EXPECT_TRUE(created);
  RegKey again;
  ASSERT_EQ(CreateKey(store.Root(), "hkey_local_machine\\SOFTWARE\\vendor\\", again, created), kErrorSuccess);
  EXPECT_FALSE(created);
  EXPECT_EQ(again, vendor);

  for (const char* name : {"zeta", "Alpha", "mid", "BETA"}) {
    RegKey child;
    ASSERT_EQ(vendor->CreateSubKey(name, child, created), kErrorSuccess);
  }
  EXPECT_EQ(SubKeys(vendor), (std::vector<std::string>{"Alpha", "BETA", "mid", "zeta"}));

  RegKey opened;
  EXPECT_EQ(OpenKey(store.Root(), "HKEY_LOCAL_MACHINE\\SOFTWARE\\VENDOR\\MID", opened), kErrorSuccess);
  EXPECT_EQ(OpenKey(store.Root(), "HKEY_LOCAL_MACHINE\\Missing", opened), kErrorFileNotFound);
  EXPECT_EQ(OpenKey(store.Root(), "\\HKEY_LOCAL_MACHINE", opened), kErrorBadPathname);
  EXPECT_EQ(OpenKey(store.Root(), "HKEY_LOCAL_MACHINE\\\\Software", opened), kErrorBadPathname);
  EXPECT_EQ(OpenKey(nullptr, "x", opened), kErrorInvalidHandle);
}

TEST(MemoryRegistry, ValuesKeepFirstOrderAndReportKeyInfo) {
  MemoryRegistry store;
  RegKey key;
  ASSERT_EQ(CreateKey(store.Root(), "K", key), kErrorSuccess);
  ASSERT_EQ(key->SetValue(MakeStringValue("Zed", "text")), kErrorSuccess);
  ASSERT_EQ(key->SetValue(MakeDwordValue("", 7)), kErrorSuccess);
  ASSERT_EQ(key->SetValue(MakeBinaryValue("LongerName", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})), kErrorSuccess);
  ASSERT_EQ(key->SetValue(MakeDwordValue("zed", 1)), kErrorSuccess);  // replaces "Zed" in place
  EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"Zed", "", "LongerName"}));

  RegValue value;
  ASSERT_EQ(key->QueryValue("ZED", value), kErrorSuccess);
  EXPECT_EQ(value.data.type, kRegDword);
  EXPECT_EQ(RegDataDword(value.data.bytes), 1u);
  EXPECT_EQ(key->QueryValue("nope", value), kErrorFileNotFound);
  EXPECT_EQ(key->EnumValue(3, value), kErrorNoMoreItems);

  RegKey child;
  ASSERT_EQ(CreateKey(key, "Sub\\Deeper", child), kErrorSuccess);
  RegKeyInfo info;
  ASSERT_EQ(key->QueryInfo(info), kErrorSuccess);
  EXPECT_EQ(info.subKeys, 1u);
  EXPECT_EQ(info.maxSubKeyLen, 3u);
  EXPECT_EQ(info.values, 3u);
  EXPECT_EQ(info.maxValueNameLen, 10u);
  EXPECT_EQ(info.maxValueLen, 11u);

  EXPECT_EQ(key->DeleteValue("longername"), kErrorSuccess);
  EXPECT_EQ(key->DeleteValue("longername"), kErrorFileNotFound);
  EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"Zed", ""}));
}

TEST(MemoryRegistry, DeletingKeysLikeRegDeleteKeyAndDeletedHandles) {
  MemoryRegistry store;
  RegKey deeper;
  ASSERT_EQ(CreateKey(store.Root(), "A\\B\\C", deeper), kErrorSuccess);
  EXPECT_EQ(DeleteKey(store.Root(), "A\\B"), kErrorAccessDenied);  // it has a subkey
  EXPECT_EQ(DeleteKey(store.Root(), "A\\X"), kErrorFileNotFound);
  EXPECT_EQ(DeleteKey(store.Root(), "A\\B\\C"), kErrorSuccess);
  RegValue value;
  EXPECT_EQ(deeper->SetValue(MakeDwordValue("v", 1)), kErrorKeyDeleted);
  EXPECT_EQ(deeper->QueryValue("v", value), kErrorKeyDeleted);

  RegKey b;
  ASSERT_EQ(CreateKey(store.Root(), "A\\B\\C\\D", deeper), kErrorSuccess);
  ASSERT_EQ(OpenKey(store.Root(), "A\\B", b), kErrorSuccess);
  EXPECT_EQ(DeleteTree(store.Root(), "a\\b"), kErrorSuccess);
  std::string name;
  EXPECT_EQ(b->EnumSubKey(0, name), kErrorKeyDeleted);
  EXPECT_EQ(deeper->EnumSubKey(0, name), kErrorKeyDeleted);
  RegKey a;
  ASSERT_EQ(OpenKey(store.Root(), "A", a), kErrorSuccess);
  EXPECT_TRUE(SubKeys(a).empty());
}

TEST(MemoryRegistry, MountedStoreAnswersAtItsPath) {
  MemoryRegistry hive;
  RegKey inHive;
  ASSERT_EQ(CreateKey(hive.Root(), "Microsoft\\Windows NT", inHive), kErrorSuccess);
  ASSERT_EQ(inHive->SetValue(MakeStringValue("ProductName", "Windows 10 Pro")), kErrorSuccess);

  MemoryRegistry machine;
  RegKey shadowed;
  ASSERT_EQ(CreateKey(machine.Root(), "HKEY_LOCAL_MACHINE\\SOFTWARE\\Old", shadowed), kErrorSuccess);
  ASSERT_EQ(machine.Mount("HKEY_LOCAL_MACHINE\\SOFTWARE", hive.Root()), kErrorSuccess);

  RegKey software;
  ASSERT_EQ(OpenKey(machine.Root(), "HKEY_LOCAL_MACHINE\\software", software), kErrorSuccess);
  EXPECT_EQ(SubKeys(software), (std::vector<std::string>{"Microsoft"}));
  RegKey key;
  ASSERT_EQ(OpenKey(machine.Root(), "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT", key), kErrorSuccess);
  RegValue value;
  ASSERT_EQ(key->QueryValue("ProductName", value), kErrorSuccess);
  EXPECT_EQ(RegDataText(value.data.bytes), "Windows 10 Pro");
  RegKeyInfo info;
  EXPECT_EQ(shadowed->QueryInfo(info), kErrorKeyDeleted);  // what the mount replaced is gone

  // Writes through the mount land in the mounted store; the mount point stays.
  ASSERT_EQ(CreateKey(machine.Root(), "HKEY_LOCAL_MACHINE\\SOFTWARE\\Probe", key), kErrorSuccess);
  EXPECT_EQ(OpenKey(hive.Root(), "Probe", key), kErrorSuccess);
  EXPECT_EQ(DeleteKey(machine.Root(), "HKEY_LOCAL_MACHINE\\SOFTWARE\\Probe"), kErrorSuccess);
  EXPECT_EQ(DeleteKey(machine.Root(), "HKEY_LOCAL_MACHINE\\SOFTWARE"), kErrorAccessDenied);
  EXPECT_EQ(machine.Mount("HKEY_LOCAL_MACHINE\\Loop", machine.Root()), kErrorInvalidParameter);
}

TEST(MemoryRegistryThreads, ConcurrentReadersAndWriters) {
  MemoryRegistry store;
  RegKey base;
  ASSERT_EQ(CreateKey(store.Root(), "HKEY_LOCAL_MACHINE\\Software", base), kErrorSuccess);
  for (int i = 0; i < 100; ++i) {
    RegKey key;
    ASSERT_EQ(CreateKey(base, "Key" + std::to_string(i), key), kErrorSuccess);
    ASSERT_EQ(key->SetValue(MakeDwordValue("n", static_cast<uint32_t>(i))), kErrorSuccess);
  }
  std::atomic<int> failures{0};
  std::vector<std::jthread> threads;
  for (int t = 0; t < 30; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round) {
        if (t % 10 == 0) {  // a writer: the administrator probe's create and delete
          const auto probe = "Probe" + std::to_string(t);
          RegKey key;
          if (CreateKey(base, probe, key) != kErrorSuccess || DeleteKey(base, probe) != kErrorSuccess) ++failures;
          continue;
        }
        std::string name;
        for (uint32_t i = 0; base->EnumSubKey(i, name) == kErrorSuccess; ++i) {
          if (name.rfind("Key", 0) != 0) continue;
          RegKey key;
          RegValue value;
          if (OpenKey(base, name, key) != kErrorSuccess || key->QueryValue("N", value) != kErrorSuccess ||
              RegDataDword(value.data.bytes) != static_cast<uint32_t>(std::stoi(name.substr(3)))) {
            ++failures;
          }
        }
      }
    });
  }
  threads.clear();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
