#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>

#include "RegistryTestLab.h"
#include "base/LastError.h"
#include "platform/RegValueData.h"
#include "registry/ProductDataReaders.h"
#include "registry/ProductKeyEncoder.h"
#include "registry/RegistryVOZ.h"
#include "registry/ScanPlaceholders.h"
#include "scan/FoundValueHandlers.h"
#include "support/FaultInjectingRegistry.h"

namespace {

using namespace registry;
using namespace scan;
using platform::MakeBinaryValue;
using platform::MakeDwordValue;
using platform::MakeMultiStringValue;
using platform::MakeStringValue;

constexpr char kKey[] = "MPQRT-VWXY2-3467B-CDFGH-JKMPQ";
constexpr char kOfficeKey[] = "SOFTWARE\\Microsoft\\Office\\14.0\\Registration";
const std::string kSid = "S-1-5-21-1-2-3-1105";

std::vector<uint8_t> ClassicValue(size_t size) {
  std::vector<uint8_t> value(size, 0xEE);
  const registry::KeyBytes bytes = *registry::EncodeProductKey(kKey);
  std::copy(bytes.begin(), bytes.end(), value.begin() + registry::kClassicKeyOffset);
  return value;
}

class RowsSink : public ResultSink {
 public:
  void Append(const ResultRow& row) override {
    if (failNext) {
      failNext = false;
      throw std::runtime_error("table refused the row");
    }
    rows.push_back(row);
  }
  std::vector<scan::ResultRow> rows;
  bool failNext = false;
};

class ProductDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::StoreLastError(0, "");
    const std::string key = std::string("HKEY_LOCAL_MACHINE\\") + kOfficeKey;
    lab.Set("PC01", key, MakeBinaryValue("DigitalProductID", ClassicValue(164)));
    lab.Set("PC01", key, MakeStringValue(registry::kProductNameValue, "Office Professional"));
    lab.Set("PC01", key, MakeStringValue(registry::kProductIdValue, "82503-OEM-0000000-00000"));
  }

  FoundValue Found(std::string keyPath, std::string valueName, std::string machine = "PC01") {
    FoundValue found;
    found.machine = std::move(machine);
    found.domain = "CORP";
    found.rootName = "HKEY_LOCAL_MACHINE";
    found.keyPath = std::move(keyPath);
    found.valueName = std::move(valueName);
    return found;
  }

  testsupport::TestLab lab{registrytest::kRegistryTestLab};
  registry::RegistryContext context{lab.network()};
  RowsSink sink;
};

TEST_F(ProductDataTest, ReadProductKeyDecodesTheKeyAndReadsNameAndId) {
  registry::ProductKeyInfo info;
  ASSERT_TRUE(
      registry::ReadProductKey(context, "PC01", kOfficeKey, "DigitalProductID", platform::kHkeyLocalMachine, info));
  EXPECT_EQ(info.productKey, kKey);
  EXPECT_EQ(info.productName, "Office Professional");
  EXPECT_EQ(info.productId, "82503-OEM-0000000-00000");
  EXPECT_EQ(lab.OpenHandles(), 0u);
}

TEST_F(ProductDataTest, ReadProductKeyNeedsSixtySevenBytes) {
  const std::string key = std::string("HKEY_LOCAL_MACHINE\\") + kOfficeKey;
  lab.Set("PC01", key, MakeBinaryValue("Exact", ClassicValue(67)));
  std::vector<uint8_t> shortValue = ClassicValue(67);
  shortValue.pop_back();
  lab.Set("PC01", key, MakeBinaryValue("Short", shortValue));
  lab.Set("PC01", key, MakeBinaryValue("Empty", {}));
  lab.Set("PC01", key, MakeBinaryValue("One", {0x41}));
  lab.Set("PC01", key, MakeBinaryValue("Huge", ClassicValue(4 << 20)));
  lab.Set("PC01", key, MakeStringValue("Text", "not a product id"));
  registry::ProductKeyInfo info;
  EXPECT_TRUE(registry::ReadProductKey(context, "PC01", kOfficeKey, "Exact", platform::kHkeyLocalMachine, info));
  EXPECT_EQ(info.productKey, kKey);
  EXPECT_TRUE(registry::ReadProductKey(context, "PC01", kOfficeKey, "Huge", platform::kHkeyLocalMachine, info));
  EXPECT_EQ(info.productKey, kKey);
  for (const char* value : {"Short", "Empty", "One", "Text", "Missing"}) {
    SCOPED_TRACE(value);
    EXPECT_FALSE(registry::ReadProductKey(context, "PC01", kOfficeKey, value, platform::kHkeyLocalMachine, info));
    EXPECT_EQ(info.productKey, registry::kRegistryInfoUnavailable);
    EXPECT_EQ(info.productName, registry::kNoFetch);
    EXPECT_EQ(info.productId, registry::kRegistryInfoUnavailable);
  }
  EXPECT_EQ(lab.OpenHandles(), 0u);
}

TEST_F(ProductDataTest, ReadProductKeyHandsTheWholeValueToTheDecoder) {
  const registry::KeyBytes bytes = *registry::EncodeProductKey(kKey);
  lab.Set("PC01", std::string("HKEY_LOCAL_MACHINE\\") + kOfficeKey,
          MakeBinaryValue("DigitalProductID4",
                          registry::BuildDigitalProductId(bytes, registry::DigitalProductIdLayout::Layout1272)));
  registry::ProductKeyInfo info;
  ASSERT_TRUE(
      registry::ReadProductKey(context, "PC01", kOfficeKey, "DigitalProductID4", platform::kHkeyLocalMachine, info));
  EXPECT_EQ(info.productKey, kKey);
}

TEST_F(ProductDataTest, ReadProductKeyFailsWithPlaceholdersWhenTheMachineOrKeyIsGone) {
  registry::ProductKeyInfo info;
  EXPECT_FALSE(
      registry::ReadProductKey(context, "NOWHERE", kOfficeKey, "DigitalProductID", platform::kHkeyLocalMachine, info));
  EXPECT_EQ(info.productKey, registry::kRegistryInfoUnavailable);
  EXPECT_EQ(info.productName, registry::kNoFetch);
  EXPECT_EQ(base::LastErrorCode(), platform::kErrorBadNetPath);
  EXPECT_FALSE(registry::ReadProductKey(context, "PC01", "SOFTWARE\\Gone", "DigitalProductID",
                                        platform::kHkeyLocalMachine, info));
  // The local registry is not read in place of a machine that went away.
  lab.Set("ADMIN-WS", std::string("HKEY_LOCAL_MACHINE\\") + kOfficeKey,
          MakeBinaryValue("DigitalProductID", ClassicValue(164)));
  lab.registry().FailConnect("PC01", platform::kRpcServerUnavailable);
  EXPECT_FALSE(
      registry::ReadProductKey(context, "PC01", kOfficeKey, "DigitalProductID", platform::kHkeyLocalMachine, info));
  EXPECT_EQ(lab.OpenHandles(), 0u);
}

TEST_F(ProductDataTest, AProductNameOfAnotherKindAbandonsTheRead) {
  lab.Set("PC01", std::string("HKEY_LOCAL_MACHINE\\") + kOfficeKey, MakeDwordValue(registry::kProductNameValue, 1));
  registry::ProductKeyInfo info;
  EXPECT_FALSE(
      registry::ReadProductKey(context, "PC01", kOfficeKey, "DigitalProductID", platform::kHkeyLocalMachine, info));
  EXPECT_EQ(info.productKey, registry::kRegistryInfoUnavailable);
  EXPECT_EQ(info.productName, registry::kNoFetch);
  EXPECT_EQ(lab.OpenHandles(), 0u);
}

TEST_F(ProductDataTest, ReadValueTextRendersEveryKind) {
  const std::string key = std::string("HKEY_LOCAL_MACHINE\\") + kOfficeKey;
  lab.Set("PC01", key, MakeDwordValue("Dword", 0xFFFFFFFF));
  lab.Set("PC01", key, MakeStringValue("EmptySz", ""));
  lab.Set("PC01", key, MakeStringValue("Expand", "%SystemRoot%", platform::kRegExpandSz));
  lab.Set("PC01", key, MakeMultiStringValue("Multi", {"A", "B"}));
  lab.Set("PC01", key, MakeBinaryValue("Binary", {0x41, 0x00, 0x42, 0x00}));
  lab.Set("PC01", key, MakeBinaryValue("EmptyBinary", {}));
  lab.Set("PC01", key, MakeBinaryValue("OneByte", {0x7A}));
  lab.Set("PC01", key, MakeBinaryValue("ZeroFirst", {0x00, 0x41}));
  // String data without a terminating NUL, as a careless writer leaves it.
  lab.Set("PC01", key, MakeBinaryValue("Unterminated", {'a', 0, 'b', 0}, platform::kRegSz));
  lab.Set("PC01", key, MakeBinaryValue("Qword", {1, 0, 0, 0, 0, 0, 0, 0}, platform::kRegQword));
  struct Case {
    const char* value;
    const char* text;
  };
  for (const Case& c :
       {Case{"Dword", "-1"}, Case{"EmptySz", "NO FETCH"}, Case{"Expand", "%SystemRoot%"}, Case{"Multi", "NO FETCH"},
        Case{"Binary", "41 00 42 00 (AB)"}, Case{"EmptyBinary", " ()"}, Case{"OneByte", "7A (z)"},
        Case{"ZeroFirst", "00 41 ()"}, Case{"Unterminated", "ab"}, Case{"Qword", "NO FETCH"},
        Case{"Missing", "NO FETCH"}, Case{registry::kProductNameValue, "Office Professional"}}) {
    SCOPED_TRACE(c.value);
    std::string text;
    EXPECT_TRUE(registry::ReadValueText(context, "PC01", kOfficeKey, c.value, platform::kHkeyLocalMachine, text));
    EXPECT_EQ(text, c.text);
  }
  EXPECT_EQ(lab.OpenHandles(), 0u);
}

TEST_F(ProductDataTest, ReadValueTextOfALargeBinaryValue) {
  lab.Set("PC01", std::string("HKEY_LOCAL_MACHINE\\") + kOfficeKey,
          MakeBinaryValue("Big", std::vector<uint8_t>(1 << 20, 0x41)));
  std::string text;
  ASSERT_TRUE(registry::ReadValueText(context, "PC01", kOfficeKey, "Big", platform::kHkeyLocalMachine, text));
  EXPECT_EQ(text.size(), (3u << 20) - 1 + 3 + (1u << 20));
  EXPECT_EQ(text.substr(0, 6), "41 41 ");
}

TEST_F(ProductDataTest, ReadValueTextFailsWithNoFetchWhenTheMachineOrKeyIsGone) {
  std::string text = "old";
  EXPECT_FALSE(registry::ReadValueText(context, "NOWHERE", kOfficeKey, registry::kProductNameValue,
                                       platform::kHkeyLocalMachine, text));
  EXPECT_EQ(text, registry::kNoFetch);
  text = "old";
  EXPECT_FALSE(registry::ReadValueText(context, "PC01", "SOFTWARE\\Gone", registry::kProductNameValue,
                                       platform::kHkeyLocalMachine, text));
  EXPECT_EQ(text, registry::kNoFetch);
  EXPECT_EQ(lab.OpenHandles(), 0u);
}

TEST_F(ProductDataTest, QueryValueDataGivesTheSizeThenTheData) {
  platform::HKey key{};
  ASSERT_EQ(registry::ConnectRegistryRaw(context, "PC01", platform::kHkeyLocalMachine, key), platform::kErrorSuccess);
  platform::HKey office{};
  ASSERT_EQ(lab.registry().OpenKey(key, kOfficeKey, platform::kKeyRead, office), platform::kErrorSuccess);
  EXPECT_EQ(registry::QueryValueData(lab.registry(), office, "DigitalProductID"), 164);
  std::vector<uint8_t> buffer(164);
  EXPECT_EQ(registry::QueryValueData(lab.registry(), office, "DigitalProductID", buffer), 164);
  EXPECT_EQ(buffer, ClassicValue(164));
  std::vector<uint8_t> small(10);
  EXPECT_EQ(registry::QueryValueData(lab.registry(), office, "DigitalProductID", small), -1);
  EXPECT_EQ(registry::QueryValueData(lab.registry(), office, "Missing"), -1);
  lab.registry().CloseKey(office);
  lab.registry().CloseKey(key);
  EXPECT_EQ(registry::QueryValueData(lab.registry(), office, "DigitalProductID"), -1);
}

TEST_F(ProductDataTest, DigitalProductIdHandlersAppendOneRowPerReadableValue) {
  scan::HandleDigitalProductIdFound(context, sink, FoundValueRoot::kLocalMachine,
                                    Found(kOfficeKey, "DigitalProductID"));
  lab.Set("PC01", std::string("HKEY_LOCAL_MACHINE\\SOFTWARE\\NoName"),
          MakeBinaryValue("DigitalProductId", ClassicValue(67)));
  HandleDigitalProductIdFound(context, sink, FoundValueRoot::kLocalMachine,
                              Found("SOFTWARE\\NoName", "DigitalProductId"));
  // Values that cannot be read again add nothing.
  HandleDigitalProductIdFound(context, sink, FoundValueRoot::kLocalMachine,
                              Found("SOFTWARE\\Vanished", "DigitalProductId"));
  HandleDigitalProductIdFound(context, sink, FoundValueRoot::kLocalMachine,
                              Found(kOfficeKey, "DigitalProductID", "NOWHERE"));
  const std::vector<scan::ResultRow> expected{
      {"PC01", "CORP", "Scan Digital Product ID Successfull (HKEY_LOCAL_MACHINE)", kOfficeKey, "Office Professional",
       kKey},
      {"PC01", "CORP", "Scan Digital Product ID Successfull (HKEY_LOCAL_MACHINE)", "SOFTWARE\\NoName",
       "Product Name N/A", kKey},
  };
  EXPECT_EQ(sink.rows, expected);
  EXPECT_EQ(lab.OpenHandles(), 0u);
}

TEST_F(ProductDataTest, KnownLicenseNameHandlersShowTheTextOrFailedToReadData) {
  const std::string key = std::string("HKEY_LOCAL_MACHINE\\") + kOfficeKey;
  lab.Set("PC01", key, MakeStringValue("LicenseKey", "ABC-123"));
  lab.Set("PC01", key, MakeMultiStringValue("SerialKey", {"A"}));
  scan::HandleKnownLicenseNameFound(context, sink, FoundValueRoot::kLocalMachine, Found(kOfficeKey, "LicenseKey"));
  HandleKnownLicenseNameFound(context, sink, FoundValueRoot::kLocalMachine, Found(kOfficeKey, "SerialKey"));
  HandleKnownLicenseNameFound(context, sink, FoundValueRoot::kLocalMachine, Found("SOFTWARE\\Vanished", "LicenseKey"));
  HandleKnownLicenseNameFound(context, sink, FoundValueRoot::kLocalMachine, Found(kOfficeKey, "LicenseKey", "NOWHERE"));
  const std::vector<scan::ResultRow> expected{
      {"PC01", "CORP", "Scan Known License Names Successfull (HKEY_LOCAL_MACHINE)", kOfficeKey, "LicenseKey",
       "ABC-123"},
      {"PC01", "CORP", "Scan Known License Names Successfull (HKEY_LOCAL_MACHINE)", kOfficeKey, "SerialKey",
       "Failed to Read Data"},
  };
  EXPECT_EQ(sink.rows, expected);
}

TEST_F(ProductDataTest, CurrentUserHandlersReadLocallyFromTheUsersHiveAndRemotelyBelowHkeyUsers) {
  const std::string path = std::string("SOFTWARE\\Vendor");
  lab.Set("ADMIN-WS", "HKEY_CURRENT_USER\\" + path, MakeBinaryValue("DigitalProductID", ClassicValue(67)));
  lab.Set("ADMIN-WS", "HKEY_CURRENT_USER\\" + path, MakeStringValue("LicenseKey", "local"));
  lab.Set("PC01", "HKEY_USERS\\" + kSid + "\\" + path, MakeBinaryValue("DigitalProductID", ClassicValue(67)));
  lab.Set("PC01", "HKEY_USERS\\" + kSid + "\\" + path, MakeStringValue("LicenseKey", "remote"));

  scan::HandleDigitalProductIdFound(context, sink, FoundValueRoot::kCurrentUser,
                                    Found(path, "DigitalProductID", "ADMIN-WS"));
  scan::HandleKnownLicenseNameFound(context, sink, FoundValueRoot::kCurrentUser, Found(path, "LicenseKey", ""));
  // The walk of another machine reports paths below HKEY_USERS that begin with the SID.
  const std::string remotePath = kSid + "\\" + path;
  HandleDigitalProductIdFound(context, sink, FoundValueRoot::kCurrentUser, Found(remotePath, "DigitalProductID"));
  HandleKnownLicenseNameFound(context, sink, FoundValueRoot::kCurrentUser, Found(remotePath, "LicenseKey"));
  const std::vector<scan::ResultRow> expected{
      {"ADMIN-WS", "CORP", "Scan Digital Product ID Successfull (HKEY_CURRENT_USER)", path, "Product Name N/A", kKey},
      {"", "CORP", "Scan Known License Names Successfull (HKEY_CURRENT_USER)", path, "LicenseKey", "local"},
      {"PC01", "CORP", "Scan Digital Product ID Successfull (HKEY_CURRENT_USER)", remotePath, "Product Name N/A", kKey},
      {"PC01", "CORP", "Scan Known License Names Successfull (HKEY_CURRENT_USER)", remotePath, "LicenseKey", "remote"},
  };
  EXPECT_EQ(sink.rows, expected);
  EXPECT_EQ(scan::RereadRoot(context, FoundValueRoot::kCurrentUser, "\\\\admin-ws"), platform::kHkeyCurrentUser);
  EXPECT_EQ(scan::RereadRoot(context, FoundValueRoot::kCurrentUser, "PC01"), platform::kHkeyUsers);
  EXPECT_EQ(scan::RereadRoot(context, FoundValueRoot::kLocalMachine, "PC01"), platform::kHkeyLocalMachine);
  EXPECT_EQ(lab.OpenHandles(), 0u);
}

TEST_F(ProductDataTest, AnExceptionWhileHandlingGivesTheFailureRow) {
  struct Case {
    bool digitalProductId;
    FoundValueRoot root;
    const char* status;
  };
  for (const Case& c :
       {Case{true, scan::FoundValueRoot::kLocalMachine, "Failed to Scan Digital Product ID (HKEY_LOCAL_MACHINE)"},
        Case{true, scan::FoundValueRoot::kCurrentUser, "Failed to Scan Digital Product ID (HKEY_CURRENT_USER)"},
        Case{false, FoundValueRoot::kLocalMachine, "Failed to Scan Known License Names (HKEY_LOCAL_MACHINE)"},
        Case{false, FoundValueRoot::kCurrentUser, "Failed to Scan Known License Names (HKEY_CURRENT_USER)"}}) {
    SCOPED_TRACE(c.status);
    const std::string path = c.root == FoundValueRoot::kLocalMachine ? kOfficeKey : kSid + "\\SOFTWARE";
    lab.Set("PC01", "HKEY_USERS\\" + kSid + "\\SOFTWARE", MakeBinaryValue("DigitalProductID", ClassicValue(67)));
    sink.rows.clear();
    sink.failNext = true;
    const FoundValueHandler handler = c.digitalProductId ? DigitalProductIdHandler(context, sink, c.root)
                                                         : KnownLicenseNameHandler(context, sink, c.root);
    handler(Found(path, "DigitalProductID"));
    const std::vector<ResultRow> expected{{"PC01", "CORP", c.status, "", "", "Operation Aborted"}};
    EXPECT_EQ(sink.rows, expected);
  }
}

// Runs out of memory reading one value.
class OutOfMemoryOn final : public testsupport::FaultInjectingRegistry {
 public:
  OutOfMemoryOn(std::shared_ptr<platform::Registry> inner, std::string valueName)
      : FaultInjectingRegistry(std::move(inner)), valueName_(std::move(valueName)) {}
  platform::WinError QueryValue(platform::HKey key, std::string_view valueName, platform::RegData& data) override {
    if (valueName == valueName_) throw std::bad_alloc();
    return FaultInjectingRegistry::QueryValue(key, valueName, data);
  }

 private:
  std::string valueName_;
};

// Only a value of another kind reads as "not there": running out of memory is no missing
// value, and the handler shows it as the failure it is.
TEST_F(ProductDataTest, OutOfMemoryIsNotTakenForAMissingValue) {
  const registry::RegistryContext failing{
      std::make_shared<OutOfMemoryOn>(lab.network().registry, "DigitalProductID"), nullptr};
  registry::ProductKeyInfo info;
  EXPECT_THROW(
      registry::ReadProductKey(failing, "PC01", kOfficeKey, "DigitalProductID", platform::kHkeyLocalMachine, info),
      std::bad_alloc);
  std::string text;
  EXPECT_THROW(
      registry::ReadValueText(failing, "PC01", kOfficeKey, "DigitalProductID", platform::kHkeyLocalMachine, text),
      std::bad_alloc);
  EXPECT_EQ(lab.OpenHandles(), 0u);

  struct Case {
    bool digitalProductId;
    const char* status;
  };
  for (const Case& c : {Case{true, "Failed to Scan Digital Product ID (HKEY_LOCAL_MACHINE)"},
                        Case{false, "Failed to Scan Known License Names (HKEY_LOCAL_MACHINE)"}}) {
    sink.rows.clear();
    const FoundValueHandler handler = c.digitalProductId
                                          ? DigitalProductIdHandler(failing, sink, FoundValueRoot::kLocalMachine)
                                          : KnownLicenseNameHandler(failing, sink, FoundValueRoot::kLocalMachine);
    handler(Found(kOfficeKey, "DigitalProductID"));
    const std::vector<ResultRow> expected{{"PC01", "CORP", c.status, "", "", "Operation Aborted"}};
    EXPECT_EQ(sink.rows, expected);
  }
}

}  // namespace
