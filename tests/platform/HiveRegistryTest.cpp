#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/MemoryRegistry.h"
#include "platform/RegValueData.h"
#include "platform/StoreDump.h"  // tests/platform
#include "platform/hive/HiveBuilder.h"
#include "platform/hive/HiveRegistry.h"
#include "platform/reg/RegFileReader.h"
#include "support/TestSupport.h"

namespace {

using namespace platform;

// A SOFTWARE-like tree with every kind of value, names in several cases and scripts, and
// data past the size a hive keeps in one cell.
MemoryRegistry SampleTree() {
  MemoryRegistry store;
  RegKey key;
  EXPECT_EQ(CreateKey(store.Root(), "Microsoft\\Windows NT\\CurrentVersion", key), kErrorSuccess);
  std::vector<uint8_t> big(20000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
  for (const auto& value : {MakeStringValue("ProductName", "Windows 10 Pro"), MakeStringValue("", "default"),
                            MakeStringValue("Käse 鍵", "Ünïcode"), MakeDwordValue("InstallDate", 0x5F5E1000),
                            MakeQwordValue("InstallTime", 0x01D6F00000000000), MakeStringValue("Path", "%SystemRoot%", kRegExpandSz),
                            MakeMultiStringValue("List", {"a", "b c"}), MakeBinaryValue("DigitalProductId", big),
                            MakeBinaryValue("Small", {1, 2, 3}), MakeBinaryValue("Empty", {}, kRegNone),
                            MakeBinaryValue("Odd", {9}, 0x1234)}) {
    EXPECT_EQ(key->SetValue(value), kErrorSuccess);
  }
  for (const char* path : {"Vendor\\App", "vendor2", "Zeta", "alpha", "Ключ", "Microsoft\\Windows\\CurrentVersion\\Uninstall\\{GUID}"}) {
    EXPECT_EQ(CreateKey(store.Root(), path, key), kErrorSuccess);
  }
  return store;
}

class HiveTest : public ::testing::Test {
 protected:
  std::filesystem::path Build(const MemoryRegistry& source) {
    const auto path = dir_ / "SOFTWARE";
    BuildHive(source.Root(), path);
    return path;
  }
  testsupport::TempDir dir_;
};

TEST_F(HiveTest, BuiltHiveReadsBackEveryValueKindAndKey) {
  const auto source = SampleTree();
  const auto path = Build(source);
  EXPECT_FALSE(std::filesystem::exists(dir_ / ("SOFTWARE.tmp" + std::to_string(::getpid()))));
  const auto hive = HiveRegistry::Open(path);
  EXPECT_EQ(testsupport::DumpTree(hive.Root()), testsupport::DumpTree(source.Root()));

  RegKey key;
  ASSERT_EQ(OpenKey(hive.Root(), "MICROSOFT\\windows nt\\CurrentVersion", key), kErrorSuccess);
  RegValue value;
  ASSERT_EQ(key->QueryValue("productname", value), kErrorSuccess);
  EXPECT_EQ(RegDataText(value.data.bytes), "Windows 10 Pro");
  ASSERT_EQ(key->QueryValue("KÄSE 鍵", value), kErrorSuccess);
  EXPECT_EQ(value.name, "Käse 鍵");
  EXPECT_EQ(key->QueryValue("missing", value), kErrorFileNotFound);
  EXPECT_EQ(OpenKey(hive.Root(), "Microsoft\\Nope", key), kErrorFileNotFound);

  RegKeyInfo info;
  ASSERT_EQ(OpenKey(hive.Root(), "Microsoft\\Windows NT\\CurrentVersion", key), kErrorSuccess);
  ASSERT_EQ(key->QueryInfo(info), kErrorSuccess);
  EXPECT_EQ(info.values, 11u);
  EXPECT_EQ(info.maxValueLen, 20000u);
  EXPECT_EQ(info.maxValueNameLen, std::string("DigitalProductId").size());
}

TEST_F(HiveTest, EmptyHiveHasARootAndNothingElse) {
  MemoryRegistry empty;
  BuildHive(empty.Root(), dir_ / "EMPTY", "HKEY_USERS\\S-1-5-21-1-2-3-1001");
  const auto hive = HiveRegistry::Open(dir_ / "EMPTY");
  RegKeyInfo info;
  ASSERT_EQ(hive.Root()->QueryInfo(info), kErrorSuccess);
  EXPECT_EQ(info.subKeys, 0u);
  EXPECT_EQ(info.values, 0u);
  EXPECT_EQ(hive.RootName(), "HKEY_USERS\\S-1-5-21-1-2-3-1001");
}

TEST_F(HiveTest, MountedUnderAMachinesRegistry) {
  const auto hive = HiveRegistry::Open(Build(SampleTree()));
  testsupport::WriteFile(dir_ / "HKLM.reg",
                         "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\SYSTEM\\Setup]\n\"a\"=dword:1\n");
  MemoryRegistry machine;
  LoadRegFile(dir_ / "HKLM.reg", machine.Root());
  ASSERT_EQ(machine.Mount("HKEY_LOCAL_MACHINE\\SOFTWARE", hive.Root()), kErrorSuccess);

  RegKey hklm;
  ASSERT_EQ(OpenKey(machine.Root(), "HKEY_LOCAL_MACHINE", hklm), kErrorSuccess);
  std::string name;
  std::vector<std::string> names;
  for (uint32_t i = 0; hklm->EnumSubKey(i, name) == kErrorSuccess; ++i) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"SOFTWARE", "SYSTEM"}));

  RegKey software;
  ASSERT_EQ(OpenKey(machine.Root(), "HKEY_LOCAL_MACHINE\\Software", software), kErrorSuccess);
  names.clear();
  for (uint32_t i = 0; software->EnumSubKey(i, name) == kErrorSuccess; ++i) names.push_back(name);
  // The order a hive keeps (and Windows enumerates): by upper-cased name.
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Microsoft", "Vendor", "vendor2", "Zeta", "Ключ"}));
  RegKey key;
  EXPECT_EQ(OpenKey(machine.Root(), "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{guid}", key),
            kErrorSuccess);
}

TEST_F(HiveTest, WritesAreRefused) {
  const auto path = Build(SampleTree());
  const auto before = testsupport::ReadBytes(path);
  RegKey key;
  const auto hive = HiveRegistry::Open(path);
  EXPECT_EQ(CreateKey(hive.Root(), "Vendor\\Probe", key), kErrorAccessDenied);
  bool created = true;
  EXPECT_EQ(CreateKey(hive.Root(), "Vendor\\App", key, created), kErrorSuccess);  // opening what exists is no write
  EXPECT_FALSE(created);
  ASSERT_EQ(OpenKey(hive.Root(), "Vendor", key), kErrorSuccess);
  EXPECT_EQ(key->SetValue(MakeDwordValue("x", 1)), kErrorAccessDenied);
  EXPECT_EQ(key->DeleteValue("x"), kErrorAccessDenied);
  EXPECT_EQ(DeleteKey(hive.Root(), "Vendor\\App"), kErrorAccessDenied);
  EXPECT_EQ(testsupport::ReadBytes(path), before);
}

TEST_F(HiveTest, RefusesFilesThatAreNotHivesAndHivesLibhivexRefuses) {
  testsupport::WriteFile(dir_ / "junk", std::string(0x3000, 'x'));
  testsupport::WriteFile(dir_ / "damaged", "regf" + std::string(0x2FFC, 'x'));
  std::filesystem::create_directory(dir_ / "folder");
  for (const auto& [file, reason] :
       {std::pair{dir_ / "junk", "not a registry hive file"},
        std::pair{dir_ / "damaged", "a damaged registry hive that libhivex refuses"},
        std::pair{dir_ / "folder", "this is a folder, not a file"},
        std::pair{dir_ / "missing", "the file does not exist"}}) {
    try {
      HiveRegistry::Open(file);
      ADD_FAILURE() << file;
    } catch (const HiveError& error) {
      EXPECT_TRUE(std::string(error.what()).starts_with(file.string() + ": " + reason)) << error.what();
    }
  }
}

using HiveThreads = HiveTest;  // its cases start threads

TEST_F(HiveThreads, ManyReadersAtOnce) {
  const auto hive = HiveRegistry::Open(Build(SampleTree()));
  const auto expected = testsupport::DumpTree(hive.Root());
  std::atomic<int> failures{0};
  std::vector<std::jthread> threads;
  for (int t = 0; t < 30; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 30; ++round) {
        if (t % 5 == 0) {
          if (testsupport::DumpTree(hive.Root()) != expected) ++failures;
          continue;
        }
        RegKey key;
        RegValue value;
        if (OpenKey(hive.Root(), "Microsoft\\Windows NT\\CurrentVersion", key) != kErrorSuccess ||
            key->QueryValue("DigitalProductId", value) != kErrorSuccess || value.data.bytes.size() != 20000) {
          ++failures;
        }
      }
    });
  }
  threads.clear();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
