// The registry core that every store-backed backend stands on: handles and their access
// rights, connections, the values' ANSI form, and a store replaced underneath open handles.
#include <gtest/gtest.h>

#include <mutex>

#include "platform/MemoryRegistry.h"
#include "platform/RegValueData.h"
#include "platform/StoreRegistry.h"

namespace {

using namespace platform;

RegData Sz(std::string_view text) { return RegData{kRegSz, std::vector<uint8_t>(text.begin(), text.end() + 1)}; }

// A top key holding HKEY_LOCAL_MACHINE\SOFTWARE\Vendor (with "Version"="1") and
// HKEY_CURRENT_USER.
RegKey NewTop(std::string_view version = "1") {
  MemoryRegistry store;
  RegKey key;
  CreateKey(store.Root(), "HKEY_CURRENT_USER", key);
  CreateKey(store.Root(), "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor", key);
  key->SetValue(MakeStringValue("Version", version));
  return store.Root();
}

// A machine whose store another writer replaces now and then, as another running copy
// replaces the user registry's file.
class ReplacedStore final : public RegistryMachine {
 public:
  explicit ReplacedStore(RegKey top) : top_(std::move(top)) {}
  void Replace(RegKey top) {
    std::lock_guard lock(mutex_);
    top_ = std::move(top);
    ++generation_;
  }
  RegKey Top(uint64_t& generation) override {
    std::lock_guard lock(mutex_);
    generation = generation_;
    return top_;
  }

 private:
  std::mutex mutex_;
  RegKey top_;
  uint64_t generation_ = 0;
};

std::string Version(Registry& registry, HKey key) {
  RegData data;
  if (const WinError error = registry.QueryValue(key, "Version", data)) return "error " + std::to_string(error);
  return std::string(data.bytes.begin(), data.bytes.end() - 1);
}

TEST(StoreRegistry, HandlesAreClosedOnceAndOnlyTheLocalComputerConnects) {
  StoreRegistry registry(NewTop(), "ADMIN-WS");
  HKey key;
  ASSERT_EQ(registry.OpenKey(kHkeyLocalMachine, "SOFTWARE\\Vendor", kKeyRead, key), kErrorSuccess);
  EXPECT_EQ(Version(registry, key), "1");
  EXPECT_EQ(registry.OpenHandles(), 1u);
  EXPECT_EQ(registry.CloseKey(key), kErrorSuccess);
  EXPECT_EQ(registry.CloseKey(key), kErrorInvalidHandle);
  EXPECT_EQ(Version(registry, key), "error 6");
  EXPECT_EQ(registry.CloseKey(kHkeyLocalMachine), kErrorSuccess);  // predefined roots stay
  EXPECT_EQ(registry.OpenKey(kHkeyPerformanceData, "", kKeyRead, key), kErrorInvalidHandle);
  EXPECT_EQ(registry.OpenKey(HKey{0x1234}, "", kKeyRead, key), kErrorInvalidHandle);
  EXPECT_EQ(registry.OpenKey(kHkeyUsers, "", kKeyRead, key), kErrorFileNotFound);  // a root the store lacks
  EXPECT_EQ(registry.OpenHandles(), 0u);

  struct Case {
    const char* machine;
    HKey root;
    WinError expected;
  };
  for (const Case& c :
       {Case{"", kHkeyCurrentUser, 0}, Case{"\\\\admin-ws", kHkeyLocalMachine, 0},
        Case{"ADMIN-WS", kHkeyPerformanceData, kErrorInvalidHandle}, Case{"PC01", kHkeyLocalMachine, kErrorBadNetPath},
        Case{"PC01", kHkeyCurrentUser, kErrorInvalidHandle}}) {
    SCOPED_TRACE(c.machine);
    HKey root{7};
    EXPECT_EQ(registry.ConnectRegistry(c.machine, c.root, root, kDefaultCallTimeout), c.expected);
    EXPECT_EQ(root, c.expected == 0 ? c.root : HKey{});
  }
  EXPECT_EQ(registry.OpenHandles(), 0u);
}

TEST(StoreRegistry, EachHandleKeepsTheAccessItWasOpenedWith) {
  StoreRegistry registry(NewTop(), "ADMIN-WS");
  HKey readOnly, queryOnly, created;
  ASSERT_EQ(registry.OpenKey(kHkeyLocalMachine, "SOFTWARE", kKeyRead, readOnly), kErrorSuccess);
  ASSERT_EQ(registry.OpenKey(kHkeyLocalMachine, "SOFTWARE\\Vendor", kKeyQueryValue, queryOnly), kErrorSuccess);
  EXPECT_EQ(registry.CreateKey(readOnly, "New", kKeyAllAccess, {}, created, nullptr), kErrorAccessDenied);
  EXPECT_EQ(registry.SetValue(queryOnly, "Version", Sz("2")), kErrorAccessDenied);
  std::string name;
  EXPECT_EQ(registry.EnumKey(queryOnly, 0, name), kErrorAccessDenied);
  EXPECT_EQ(Version(registry, queryOnly), "1");
  ASSERT_EQ(registry.EnumKey(readOnly, 0, name), kErrorSuccess);
  EXPECT_EQ(name, "Vendor");
  EXPECT_EQ(registry.EnumKey(readOnly, 1, name), kErrorNoMoreItems);
  // A key opened below a read-only one has the rights it asks for.
  HKey writable;
  ASSERT_EQ(registry.OpenKey(readOnly, "Vendor", kKeyAllAccess, writable), kErrorSuccess);
  EXPECT_EQ(registry.SetValue(writable, "Version", Sz("2")), kErrorSuccess);
  EXPECT_EQ(Version(registry, queryOnly), "2");
  for (HKey key : {readOnly, queryOnly, writable}) registry.CloseKey(key);
}

TEST(StoreRegistry, ValuesTravelInTheAnsiFormAndKeysChangeAsRegCreateAndRegDeleteKey) {
  const RegKey top = NewTop();
  StoreRegistry registry(top, "ADMIN-WS");
  HKey key, again, same;
  bool created = false;
  ASSERT_EQ(registry.CreateKey(kHkeyCurrentUser, "Software\\Büro", kKeyAllAccess, {}, key, &created), kErrorSuccess);
  EXPECT_TRUE(created);
  ASSERT_EQ(registry.CreateKey(kHkeyCurrentUser, "Software\\büro\\", kKeyAllAccess, {}, again, &created), 0u);
  EXPECT_FALSE(created);
  ASSERT_EQ(registry.CreateKey(again, "", kKeyRead, {}, same, &created), kErrorSuccess);  // the key itself
  EXPECT_FALSE(created);
  EXPECT_EQ(registry.SetValue(same, "x", Sz("y")), kErrorAccessDenied);

  ASSERT_EQ(registry.SetValue(key, "Name", Sz("Zoë")), kErrorSuccess);
  RegKey stored;
  RegValue value;
  ASSERT_EQ(OpenKey(top, "HKEY_CURRENT_USER\\Software\\Büro", stored), kErrorSuccess);
  ASSERT_EQ(stored->QueryValue("Name", value), kErrorSuccess);
  EXPECT_EQ(value.data.bytes, (std::vector<uint8_t>{'Z', 0, 'o', 0, 0xEB, 0, 0, 0}));  // kept as UTF-16LE
  ASSERT_EQ(registry.EnumValue(again, 0, value), kErrorSuccess);
  EXPECT_EQ(value.name, "Name");
  EXPECT_EQ(value.data.bytes, (std::vector<uint8_t>{'Z', 'o', 0xC3, 0xAB, 0}));  // handed out as UTF-8
  EXPECT_EQ(registry.EnumValue(again, 1, value), kErrorNoMoreItems);

  EXPECT_EQ(registry.DeleteKey(kHkeyCurrentUser, ""), kErrorInvalidParameter);
  EXPECT_EQ(registry.DeleteKey(kHkeyCurrentUser, "Software"), kErrorAccessDenied);  // it has a subkey
  EXPECT_EQ(registry.DeleteKey(kHkeyCurrentUser, "Software\\Büro"), kErrorSuccess);
  EXPECT_EQ(registry.QueryValue(key, "Name", value.data), kErrorKeyDeleted);
  EXPECT_EQ(registry.SetValue(again, "Name", Sz("z")), kErrorKeyDeleted);
  for (HKey h : {key, again, same}) registry.CloseKey(h);
}

TEST(StoreRegistry, OpenHandlesFollowTheirKeysIntoAStoreReplacedUnderneath) {
  auto store = std::make_shared<ReplacedStore>(NewTop("1"));
  StoreRegistry registry(store, "ADMIN-WS");
  HKey vendor;
  ASSERT_EQ(registry.OpenKey(kHkeyLocalMachine, "SOFTWARE\\Vendor", kKeyAllAccess, vendor), kErrorSuccess);
  EXPECT_EQ(Version(registry, vendor), "1");

  store->Replace(NewTop("2"));
  EXPECT_EQ(Version(registry, vendor), "2");
  HKey created;
  ASSERT_EQ(registry.CreateKey(vendor, "Sub", kKeyAllAccess, {}, created, nullptr), kErrorSuccess);
  uint64_t generation = 0;
  RegKey sub;
  EXPECT_EQ(OpenKey(store->Top(generation), "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\Sub", sub), kErrorSuccess);

  // A store without the key: the handle's key is gone, as if another program deleted it.
  MemoryRegistry empty;
  RegKey root;
  CreateKey(empty.Root(), "HKEY_LOCAL_MACHINE", root);
  store->Replace(empty.Root());
  EXPECT_EQ(Version(registry, vendor), "error 1018");
  EXPECT_EQ(registry.SetValue(created, "v", Sz("x")), kErrorKeyDeleted);
  EXPECT_EQ(registry.CloseKey(vendor), kErrorSuccess);
  EXPECT_EQ(registry.CloseKey(created), kErrorSuccess);
}

}  // namespace
