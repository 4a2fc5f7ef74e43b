// quorvane-cli show and convert, run as a separate process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "queue/AltCredentialTable.h"
#include "support/TestSupport.h"
#include "tables/DataTable.h"
#include "tables/ListViewFile.h"
#include "tables/ResultTables.h"
#include "tables/TableFile.h"

namespace {

using testsupport::RunCliProcess;
using testsupport::TempDir;

void WriteResults(const std::filesystem::path& path) {
  tables::DataTable t(tables::StatusQueueLayout());
  t.Append({{"MachineName", "PC1"}, {"DomainName", "CORP"}, {"Status", "Windows XP"},
            {"RegKeyValueData", "BCDFG-HJKMP-QRTVW-XY234-6789B"}});
  t.Append({{"MachineName", "PC2"}, {"Status", "Ping failed, \"timeout\""}});
  tables::SaveTableFile(t, path);
}

TEST(ShowCommand, PrintsTableFileRowsAsCsvOrJson) {
  TempDir dir;
  WriteResults(dir / "r.sif");
  const auto csv = RunCliProcess({"show", (dir / "r.sif").string()});
  EXPECT_EQ(csv.exitCode, 0) << csv.err;
  EXPECT_EQ(csv.out,
            "ID,MachineName,DomainName,Status,RegKey,RegKeyValue,RegKeyValueData\r\n"
            "1,PC1,CORP,Windows XP,,,BCDFG-HJKMP-QRTVW-XY234-6789B\r\n"
            "2,PC2,,\"Ping failed, \"\"timeout\"\"\",,,\r\n");
  const auto json = RunCliProcess({"show", (dir / "r.sif").string(), "--format", "json"});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  EXPECT_NE(json.out.find("{\"ID\":2,\"MachineName\":\"PC2\",\"DomainName\":null,"), std::string::npos) << json.out;
}

TEST(ShowCommand, PrintsListViewLines) {
  TempDir dir;
  tables::SaveListViewFile({{"CORP", 0, {"PC1", "ok"}}, {"LAB", 1, {"PC2"}}}, dir / "m.dat");
  const auto csv = RunCliProcess({"show", (dir / "m.dat").string()});
  EXPECT_EQ(csv.exitCode, 0) << csv.err;
  EXPECT_EQ(csv.out, "Caption,ImageIndex,SubItem1,SubItem2\r\nCORP,0,PC1,ok\r\nLAB,1,PC2,\r\n");
  const auto json = RunCliProcess({"show", "--format=json", (dir / "m.dat").string()});
  EXPECT_EQ(json.out,
            "[\n{\"caption\":\"CORP\",\"imageIndex\":0,\"subItems\":[\"PC1\",\"ok\"]},\n"
            "{\"caption\":\"LAB\",\"imageIndex\":1,\"subItems\":[\"PC2\"]}\n]\n");
}

TEST(ShowCommand, UnreadableFileExitsTwoWithOneLineNamingIt) {
  TempDir dir;
  WriteResults(dir / "r.sif");
  std::string bytes = testsupport::ReadFile(dir / "r.sif");
  testsupport::WriteFile(dir / "cut.sif", bytes.substr(0, bytes.size() - 10));
  testsupport::WriteFile(dir / "junk.sif", "hello");
  for (const char* name : {"cut.sif", "junk.sif", "missing.sif"}) {
    const auto result = RunCliProcess({"show", (dir / name).string()});
    EXPECT_EQ(result.exitCode, 2) << name;
    EXPECT_TRUE(result.out.empty()) << name;
    EXPECT_EQ(std::ranges::count(result.err, '\n'), 1) << result.err;
    EXPECT_NE(result.err.find(name), std::string::npos) << result.err;
  }
  EXPECT_EQ(RunCliProcess({"show", (dir / "r.sif").string(), "--format", "xml"}).exitCode, 2);
}

TEST(ShowCommand, PrintsAlignedColumnsForPeople) {
  TempDir dir;
  WriteResults(dir / "r.sif");
  const auto table = RunCliProcess({"show", (dir / "r.sif").string(), "--format", "table"});
  EXPECT_EQ(table.exitCode, 0) << table.err;
  EXPECT_EQ(table.out,
            "ID  MachineName  DomainName  Status                  RegKey  RegKeyValue  RegKeyValueData\n"
            "1   PC1          CORP        Windows XP" + std::string(35, ' ') + "BCDFG-HJKMP-QRTVW-XY234-6789B\n"
            "2   PC2                      Ping failed, \"timeout\"\n");
}

TEST(ConvertCommand, TableFileToCsvAndJsonAndBack) {
  TempDir dir;
  WriteResults(dir / "r.sif");
  for (const char* text : {"r.csv", "r.json"}) {
    const auto out = RunCliProcess({"convert", (dir / "r.sif").string(), (dir / text).string()});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    const std::string back = std::string(text) + ".sif";
    const auto in = RunCliProcess({"convert", (dir / text).string(), (dir / back).string()});
    ASSERT_EQ(in.exitCode, 0) << in.err;
    EXPECT_EQ(testsupport::ReadFile(dir / back), testsupport::ReadFile(dir / "r.sif")) << text;
  }
  // The failed computers layout comes from the extension.
  testsupport::WriteFile(dir / "f.csv", "MachineName,FailReason,Action\r\nPC9,Access denied,SCANPRODUCTKEYS\r\n");
  ASSERT_EQ(RunCliProcess({"convert", (dir / "f.csv").string(), (dir / "f.fcl").string()}).exitCode, 0);
  tables::DataTable failed(tables::FailedComputersLayout());
  tables::LoadTableFile(failed, dir / "f.fcl");
  ASSERT_EQ(failed.RowCount(), 1u);
  EXPECT_EQ(failed.First().Text(tables::failed_computers::Action), "SCANPRODUCTKEYS");
  EXPECT_EQ(failed.First().Id(), 1);
}

// A file named for one table but holding another's rows converts by what it holds.
TEST(ConvertCommand, TheFileKindComesFromTheFieldsItHolds) {
  TempDir dir;
  WriteResults(dir / "results-named.fcl");
  const auto run = RunCliProcess({"convert", (dir / "results-named.fcl").string(), (dir / "r.csv").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(testsupport::ReadFile(dir / "r.csv")
                  .starts_with("ID,MachineName,DomainName,Status,RegKey,RegKeyValue,RegKeyValueData\r\n"
                               "1,PC1,CORP,Windows XP,,,BCDFG-HJKMP-QRTVW-XY234-6789B\r\n"));
}

// Credentials stay the owner's in every form; a link is written through and keeps the mode
// of the file it names; an output that is the input is refused.
TEST(ConvertCommand, WritesOneWayWhateverTheOutputIs) {
  namespace fs = std::filesystem;
  TempDir dir;
  tables::DataTable credentials(queue::AltCredentialsLayout());
  credentials.Append({{queue::kAltDomainField, "LAB"}, {queue::kAltUserNameField, "admin"}});
  tables::SaveTableFile(credentials, dir / "c.acr");
  testsupport::WriteFile(dir / "old.acr", "");
  fs::permissions(dir / "old.acr", fs::perms(0644));
  ASSERT_EQ(RunCliProcess({"convert", (dir / "c.acr").string(), (dir / "c.csv").string()}).exitCode, 0);
  ASSERT_EQ(RunCliProcess({"convert", (dir / "c.csv").string(), (dir / "old.acr").string()}).exitCode, 0);
  for (const char* name : {"c.csv", "old.acr"})
    EXPECT_EQ(fs::status(dir / name).permissions(), fs::perms(0600)) << name;

  WriteResults(dir / "r.sif");
  testsupport::WriteFile(dir / "target.csv", "");
  fs::permissions(dir / "target.csv", fs::perms(0640));
  fs::create_symlink("target.csv", dir / "link.csv");
  ASSERT_EQ(RunCliProcess({"convert", (dir / "r.sif").string(), (dir / "link.csv").string()}).exitCode, 0);
  EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
  EXPECT_EQ(fs::status(dir / "target.csv").permissions(), fs::perms(0640));
  EXPECT_TRUE(testsupport::ReadFile(dir / "target.csv").starts_with("ID,MachineName"));

  fs::create_symlink("r.sif", dir / "self.csv");
  const auto self = RunCliProcess({"convert", (dir / "r.sif").string(), (dir / "self.csv").string()});
  EXPECT_EQ(self.exitCode, 2);
  EXPECT_NE(self.err.find("the same file as"), std::string::npos) << self.err;
}

// What is wrong with the input, said briefly: a long header is cut, JSON errors name the
// place without the parser's own tags.
TEST(ConvertCommand, MessagesAboutBadTextAreShort) {
  TempDir dir;
  testsupport::WriteFile(dir / "long.csv", std::string(1 << 20, 'x') + "\r\n");
  testsupport::WriteFile(dir / "bad.json", "[{\"MachineName\": }]");
  const auto header = RunCliProcess({"convert", (dir / "long.csv").string(), (dir / "o.sif").string()});
  EXPECT_EQ(header.exitCode, 2);
  EXPECT_LT(header.err.size(), 300u);
  EXPECT_NE(header.err.find("more bytes)"), std::string::npos) << header.err.substr(0, 300);
  const auto json = RunCliProcess({"convert", (dir / "bad.json").string(), (dir / "o.sif").string()});
  EXPECT_EQ(json.exitCode, 2);
  EXPECT_NE(json.err.find("not valid JSON: parse error at line 1, column 18"), std::string::npos) << json.err;
  EXPECT_EQ(json.err.find("json.exception"), std::string::npos) << json.err;
}

TEST(ConvertCommand, BadInputExitsTwoAndWritesNothing) {
  TempDir dir;
  testsupport::WriteFile(dir / "junk.sif", "TPF0\x03");
  testsupport::WriteFile(dir / "bad.csv", "MachineName,Colour\r\nPC1,red\r\n");
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case c : {Case{"junk.sif", "o.csv"}, Case{"bad.csv", "o.sif"}, Case{"missing.json", "o.sif"},
                       Case{"junk.sif", "o.txt"}}) {
    const auto result = RunCliProcess({"convert", (dir / c.in).string(), (dir / c.out).string()});
    EXPECT_EQ(result.exitCode, 2) << c.in;
    EXPECT_EQ(std::ranges::count(result.err, '\n'), 1) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir / c.out)) << c.in;
  }
}

}  // namespace
