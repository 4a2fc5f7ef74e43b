#include <gtest/gtest.h>

#include "platform/MemoryRegistry.h"
#include "platform/RegValueData.h"
#include "platform/Utf.h"
#include "platform/reg/RegFileReader.h"
#include "platform/reg/RegFileWriter.h"
#include "platform/StoreDump.h"  // tests/platform
#include "support/TestSupport.h"

namespace {

using namespace platform;

std::string Utf16File(std::string_view text) {
  const auto units = Utf8ToUtf16Le(text);
  return std::string("\xFF\xFE") + std::string(units.begin(), units.end());
}

RegData Query(const MemoryRegistry& store, std::string_view path, std::string_view name) {
  RegKey key;
  RegValue value;
  EXPECT_EQ(OpenKey(store.Root(), path, key), kErrorSuccess) << path;
  if (key) {
    EXPECT_EQ(key->QueryValue(name, value), kErrorSuccess) << name;
  }
  return value.data;
}

struct ValueCase {
  const char* line;
  RegValue expected;
};

// Every kind of value a version 5.00 file holds, as regedit writes them.
const std::vector<ValueCase> kValues5 = {
    {R"("Sz"="C:\\Program Files\\\"Quoted\"")", MakeStringValue("Sz", R"(C:\Program Files\"Quoted")")},
    {R"(@="default")", MakeStringValue("", "default")},
    {R"("Unicode"="Käse 鍵")", MakeStringValue("Unicode", "Käse 鍵")},
    {R"("Empty"="")", MakeStringValue("Empty", "")},
    {R"("Dword"=dword:0000002a)", MakeDwordValue("Dword", 42)},
    {R"("DwordMax"=DWORD:FFFFFFFF)", MakeDwordValue("DwordMax", 0xFFFFFFFF)},
    {R"("Binary"=hex:01,ff,00)", MakeBinaryValue("Binary", {0x01, 0xFF, 0x00})},
    {R"("EmptyBinary"=hex:)", MakeBinaryValue("EmptyBinary", {})},
    {R"("None"=hex(0):)", MakeBinaryValue("None", {}, kRegNone)},
    {R"("Expand"=hex(2):25,00,53,00,00,00)", MakeStringValue("Expand", "%S", kRegExpandSz)},
    {R"("Multi"=hex(7):61,00,00,00,62,00,00,00,00,00)", MakeMultiStringValue("Multi", {"a", "b"})},
    {R"("Qword"=hex(b):88,77,66,55,44,33,22,11)", MakeQwordValue("Qword", 0x1122334455667788)},
    {R"("Odd"=hex(ffff0):aa)", MakeBinaryValue("Odd", {0xAA}, 0xFFFF0)},
    {"\"Continued\"=hex:01,02,\\\r\n  03,04,\\\r\n  05", MakeBinaryValue("Continued", {1, 2, 3, 4, 5})},
    {"\"Spaced\" = hex: 0a , 0b ; a comment", MakeBinaryValue("Spaced", {0x0A, 0x0B})},
};

TEST(RegFileReader, ReadsEveryValueKindInEveryEncodingOfVersion5) {
  std::string text = "Windows Registry Editor Version 5.00\r\n\r\n; exported\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n";
  for (const auto& item : kValues5) text += std::string(item.line) + "\r\n";
  const std::pair<const char*, std::string> encodings[] = {
      {"UTF-8", text}, {"UTF-8 with BOM", "\xEF\xBB\xBF" + text}, {"UTF-16LE with BOM", Utf16File(text)},
      {"LF line ends", [&] { std::string lf; for (char c : text) if (c != '\r') lf += c; return lf; }()}};
  for (const auto& [encoding, bytes] : encodings) {
    SCOPED_TRACE(encoding);
    MemoryRegistry store;
    ApplyRegFile(ParseRegFile(bytes, "test.reg"), store.Root());
    for (const auto& item : kValues5) {
      SCOPED_TRACE(item.line);
      const auto data = Query(store, "HKEY_LOCAL_MACHINE\\software\\TEST", item.expected.name);
      EXPECT_EQ(data.type, item.expected.data.type);
      EXPECT_EQ(data.bytes, item.expected.data.bytes);
    }
  }
}

TEST(RegFileReader, ReadsRegedit4InWindows1252) {
  // 0xE9 is é; hex(2) and hex(7) data are 8-bit characters in this form.
  const std::string text =
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Caf\xE9]\r\n"
      "\"Name\"=\"Caf\xE9 \\\"1\\\"\"\r\n"
      "\"Path\"=hex(2):25,77,69,6e,25,00\r\n"
      "\"List\"=hex(7):e9,00,62,00,00\r\n"
      "\"Flags\"=dword:00000010\r\n"
      "\"Data\"=hex:de,ad\r\n";
  MemoryRegistry store;
  ApplyRegFile(ParseRegFile(text, "old.reg"), store.Root());
  const std::string key = "HKEY_CURRENT_USER\\Software\\Café";
  EXPECT_EQ(Query(store, key, "Name").bytes, MakeStringValue("", "Café \"1\"").data.bytes);
  EXPECT_EQ(Query(store, key, "Path").bytes, MakeStringValue("", "%win%", kRegExpandSz).data.bytes);
  EXPECT_EQ(Query(store, key, "List").bytes, MakeMultiStringValue("", {"é", "b"}).data.bytes);
  EXPECT_EQ(Query(store, key, "Flags").bytes, MakeDwordValue("", 16).data.bytes);
  EXPECT_EQ(Query(store, key, "Data").bytes, (std::vector<uint8_t>{0xDE, 0xAD}));
}

TEST(RegFileReader, MergesFilesInOrderWithDeletionsCommentsAndShortRootNames) {
  const std::string first =
      "Windows Registry Editor Version 5.00\n"
      "[HKLM\\SOFTWARE\\Vendor\\App]\n\"Keep\"=\"1\"\n\"Drop\"=\"2\"\n"
      "[HKLM\\SOFTWARE\\Vendor\\App\\Sub\\Deep]\n@=\"x\"\n"
      "[hku\\S-1-5-21-1-2-3-1001\\Software]\n"
      "[HKEY_CLASSES_ROOT\\.txt]\n[HKEY_CURRENT_CONFIG\\System]\n";
  const std::string second =
      "Windows Registry Editor Version 5.00\n"
      "  ; an indented comment\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\App]\n\"Drop\"=-\n\"NeverThere\"=-\n\"Keep\"=\"3\"\n"
      "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\App\\Sub]\n\"Ignored\"=\"values under a deleted key\"\n"
      "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Missing]\n";
  MemoryRegistry store;
  ApplyRegFile(ParseRegFile(first, "1.reg"), store.Root());
  ApplyRegFile(ParseRegFile(second, "2.reg"), store.Root());
  EXPECT_EQ(testsupport::DumpTree(store.Root()),
            "[]\n"
            "[HKEY_CLASSES_ROOT]\n[HKEY_CLASSES_ROOT\\.txt]\n"
            "[HKEY_CURRENT_CONFIG]\n[HKEY_CURRENT_CONFIG\\System]\n"
            "[HKEY_LOCAL_MACHINE]\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor]\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\App]\n  Keep REG_SZ(1) 33000000\n"
            "[HKEY_USERS]\n[HKEY_USERS\\S-1-5-21-1-2-3-1001]\n[HKEY_USERS\\S-1-5-21-1-2-3-1001\\Software]\n");
}

struct ErrorCase {
  std::string text;
  int line;
  const char* reason;
};

TEST(RegFileReader, RefusesBadFilesWithLineAndReason) {
  const std::string h = "Windows Registry Editor Version 5.00\r\n";
  const std::vector<ErrorCase> cases = {
      {"", 1, "not a registry file"},
      {"REGEDIT5\r\n[HKLM\\A]\r\n", 1, "not a registry file"},
      {"\xFE\xFF", 1, "big-endian"},
      {h + "\"a\"=\"b\"\r\n", 2, "value outside a [key] section"},
      {h + "\r\n[HKEY_NOWHERE\\A]\r\n", 3, "unknown root key 'HKEY_NOWHERE'"},
      {h + "[HKLM\\A\r\n", 2, "no closing ']'"},
      {h + "[HKLM\\A] x\r\n", 2, "text after"},
      {h + "[HKLM\\A\\\\B]\r\n", 2, "empty key name"},
      {h + "[HKLM\\A]\r\n\"a\"=dword:123456789\r\n", 3, "1 to 8 hex digits"},
      {h + "[HKLM\\A]\r\n\"a\"=dword:\r\n", 3, "1 to 8 hex digits"},
      {h + "[HKLM\\A]\r\n\"a\"=hex:01,zz\r\n", 3, "bad hex byte 'zz'"},
      {h + "[HKLM\\A]\r\n\"a\"=hex:01,,02\r\n", 3, "bad hex byte ''"},
      {h + "[HKLM\\A]\r\n\"a\"=hex(x):01\r\n", 3, "type number"},
      {h + "[HKLM\\A]\r\n\"a\"=hex;01\r\n", 3, "expected ':'"},
      {h + "[HKLM\\A]\r\n\"a\"=hex:01,\\\r\n  02,\\", 3, "past the end of the file"},
      {h + "[HKLM\\A]\r\n\"a\"=\"unterminated\r\n", 3, "missing closing quote"},
      {h + "[HKLM\\A]\r\n\"a\"=\"b\" c\r\n", 3, "unexpected text after the value"},
      {h + "[HKLM\\A]\r\n\"a\" \"b\"\r\n", 3, "expected '='"},
      {h + "[HKLM\\A]\r\n\"a\"=str\r\n", 3, "unrecognised value data"},
      {h + "[HKLM\\A]\r\nname=1\r\n", 3, "expected a [key] line"},
      {"\xEF\xBB\xBF" + h + "[HKLM\\A]\r\n\"a\"=\"\xC3\x28\"\r\n", 3, "not valid UTF-8"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.text);
    try {
      ParseRegFile(item.text, "lab/PC01/HKLM.reg");
      ADD_FAILURE() << "accepted";
    } catch (const RegFileError& error) {
      EXPECT_EQ(error.line(), item.line);
      EXPECT_NE(error.reason().find(item.reason), std::string::npos) << error.reason();
      EXPECT_EQ(std::string(error.what()).rfind("lab/PC01/HKLM.reg: line " + std::to_string(item.line) + ": ", 0), 0u);
    }
  }
}

TEST(RegFileReader, LoadingABadFileLeavesTheStoreAsItWas) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "bad.reg", "REGEDIT4\n[HKLM\\A]\n\"x\"=dword:1\n[HKLM\\B]\n\"y\"=oops\n");
  MemoryRegistry store;
  EXPECT_THROW(LoadRegFile(dir / "bad.reg", store.Root()), RegFileError);
  EXPECT_EQ(testsupport::DumpTree(store.Root()), "[]\n");
  try {
    LoadRegFile(dir / "missing.reg", store.Root());
    ADD_FAILURE() << "a missing file loaded";
  } catch (const RegFileError& error) {
    EXPECT_NE(std::string(error.what()).find("missing.reg: the file does not exist"), std::string::npos);
  }
}

TEST(RegFileWriter, WritesRegeditsFormAndReadsBackExactly) {
  MemoryRegistry store;
  RegKey key;
  ASSERT_EQ(CreateKey(store.Root(), "HKEY_CURRENT_USER\\Software\\Quorvane", key), kErrorSuccess);
  std::vector<uint8_t> longBinary(100);
  for (size_t i = 0; i < longBinary.size(); ++i) longBinary[i] = static_cast<uint8_t>(i);
  const std::vector<RegValue> values = {
      MakeStringValue("", "default"),
      MakeStringValue("Path \"x\"", "C:\\Data\\"),
      MakeStringValue("Unicode", "Käse 鍵"),
      MakeStringValue("Lines", "one\r\ntwo"),                    // a line break: written as hex(1)
      MakeBinaryValue("NoNul", {0x41, 0x00}, kRegSz),            // no terminator: hex(1) too
      MakeDwordValue("Number", 0xDEADBEEF),
      MakeBinaryValue("ShortDword", {1, 2}, kRegDword),          // wrong size: hex(4)
      MakeQwordValue("Big", 1),
      MakeMultiStringValue("List", {"a", "b"}),
      MakeStringValue("Expand", "%TEMP%", kRegExpandSz),
      MakeBinaryValue("Empty", {}),
      MakeBinaryValue("Long", longBinary),
      MakeBinaryValue("Custom", {7}, 0x1234),
  };
  for (const auto& value : values) ASSERT_EQ(key->SetValue(value), kErrorSuccess);
  RegKey sub;
  ASSERT_EQ(CreateKey(key, "Dialogs\\Remembered", sub), kErrorSuccess);
  ASSERT_EQ(sub->SetValue(MakeDwordValue("Confirm", 1)), kErrorSuccess);

  RegKey top;
  ASSERT_EQ(OpenKey(store.Root(), "HKEY_CURRENT_USER", top), kErrorSuccess);
  RegFileWriter writer;
  ASSERT_EQ(writer.AddKeyTree(top, "HKEY_CURRENT_USER"), kErrorSuccess);
  const auto text = writer.Text();
  for (const char* line : {"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER]\r\n",
                           "[HKEY_CURRENT_USER\\Software\\Quorvane]\r\n@=\"default\"\r\n",
                           "\"Path \\\"x\\\"\"=\"C:\\\\Data\\\\\"\r\n", "\"Number\"=dword:deadbeef\r\n",
                           "\"ShortDword\"=hex(4):01,02\r\n", "\"Empty\"=hex:\r\n", "\"Custom\"=hex(1234):07\r\n",
                           "\"Long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\r\n  16,",
                           "\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quorvane\\Dialogs\\Remembered]\r\n\"Confirm\"=dword:00000001\r\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
  }
  size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find("\r\n", start);
    EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
    start = end + 2;
  }

  const auto bytes = writer.Bytes();
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFE);
  MemoryRegistry back;
  ApplyRegFile(ParseRegFile(std::string(bytes.begin(), bytes.end()), "back.reg"), back.Root());
  EXPECT_EQ(testsupport::DumpTree(back.Root()), testsupport::DumpTree(store.Root()));
}

}  // namespace
