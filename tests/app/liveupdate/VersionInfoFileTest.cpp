#include <gtest/gtest.h>

#include "app/liveupdate/VersionInfoFile.h"

namespace {

using app::ParseVersionInfo;

TEST(VersionInfoFileTest, ReadsProductVersionAndAddress) {
  struct Case {
    const char* text;
    const char* version;
    const char* address;
  } cases[] = {
      {"product=Quorvane\nversion=1.23.100.0\naddress=https://downloads.example.org/quorvane/\n", "1.23.100.0",
       "https://downloads.example.org/quorvane/"},
      // Comments, blank lines, spaces, CR LF, a byte order mark, names in any case, other
      // names and any order.
      {"\xEF\xBB\xBF# offered to every site\r\n\r\n  Version = 2.0.0.1 \r\nnotes=Faster scans\r\n"
       "ADDRESS=http://updates.lan/q\r\nproduct = quorvane\r\n",
       "2.0.0.1", "http://updates.lan/q"},
      {"product=Quorvane\nversion=1.23.86.163\naddress=HTTPS://updates.lan:8443/get?v=1", "1.23.86.163",
       "HTTPS://updates.lan:8443/get?v=1"},
  };
  for (const auto& c : cases) {
    const auto info = ParseVersionInfo(c.text);
    ASSERT_TRUE(info) << c.text;
    EXPECT_EQ(info->version.Text(), c.version);
    EXPECT_EQ(info->address, c.address);
  }
}

TEST(VersionInfoFileTest, AnythingElseIsNotAVersionInformationFile) {
  const std::string ok = "product=Quorvane\nversion=1.2.3.4\naddress=https://h/\n";
  ASSERT_TRUE(ParseVersionInfo(ok));
  const std::string cases[] = {
      "",
      "<html><body>Welcome</body></html>",
      "product=Quorvane\nversion=1.2.3.4\n",                                                   // no address
      "product=Quorvane\naddress=https://h/\n",                                                // no version
      "version=1.2.3.4\naddress=https://h/\n",                                                 // no product
      "product=Other\nversion=1.2.3.4\naddress=https://h/\n",                                  // another program's
      "product=Quorvane\nversion=1.2.3\naddress=https://h/\n",                                 // three parts
      "product=Quorvane\nversion=1.2.3.4\naddress=ftp://h/\n",                                 // not a web address
      "product=Quorvane\nversion=1.2.3.4\naddress=javascript:x\n",                             // not a web address
      "product=Quorvane\nversion=1.2.3.4\naddress=https://h/a b\n",                            // a space
      "product=Quorvane\nversion=1.2.3.4\naddress=https:///path\n",                            // no host
      ok + "version=9.9.9.9\n",                                                                // given twice
      ok + "a line without an equals sign\n",                                                  //
      ok + "=value\n",                                                                         // no name
      ok + "notes=bell\a\n",                                                                   // a control character
      ok + "notes=\xC3\x28\n",                                                                 // not UTF-8
      std::string("product=Quorvane") + '\0' + "\nversion=1.2.3.4\naddress=https://h/\n",      // a NUL byte
      "product=Quorvane\nversion=1.2.3.4\naddress=https://h/" + std::string(200, 'a') + "\n",  // too long to show
  };
  for (const std::string& text : cases) EXPECT_FALSE(ParseVersionInfo(text)) << text;
}

TEST(VersionInfoFileTest, WebAddresses) {
  struct Case {
    const char* address;
    bool web;
  } cases[] = {
      {"http://updates.lan/v.txt", true},
      {"https://127.0.0.1:8443/v", true},
      {"HtTpS://h", true},
      {"", false},
      {"updates.lan/v.txt", false},
      {"file:///etc/passwd", false},
      {"ftp://h/v", false},
      {"https://", false},
      {"http:///v", false},
      {"http://h/a b", false},
      {"http://h/\r\nX: y", false},
      {" https://h/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(app::IsWebAddress(c.address), c.web) << c.address;
}

}  // namespace
