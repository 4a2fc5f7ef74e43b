// quorvane-cli export, run inside the test process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GridLayouts.h"
#include "app/export/ExportFormat.h"
#include "app/export/ExportWriter.h"
#include "app/export/GridExport.h"
#include "cli/InProcessCli.h"
#include "discovery/MachineData.h"
#include "queue/AltCredentialTable.h"
#include "queue/ServiceInstallTable.h"
#include "support/TestSupport.h"
#include "tables/DataTable.h"
#include "tables/ListViewFile.h"
#include "tables/ResultTables.h"
#include "tables/TableFile.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunCliInProcess;
using testsupport::TempDir;

// Detailed results in two groups, out of machine order, with text that needs escaping.
void WriteResults(const fs::path& path) {
  tables::DataTable t(tables::StatusQueueLayout());
  t.Append({{"MachineName", "PC3"}, {"DomainName", "CORP"}, {"Status", "Windows XP"}, {"RegKeyValue", "DigitalProductId"},
            {"RegKeyValueData", "BCDFG-HJKMP-QRTVW-XY234-6789B"}});
  t.Append({{"MachineName", "PC1"}, {"DomainName", "LAB"}, {"Status", "Office <2003> & \"more\""},
            {"RegKeyValueData", "Ä€ß;日本"}});
  t.Append({{"MachineName", "PC2"}, {"DomainName", "CORP"}, {"Status", "Windows XP"}, {"RegKeyValueData", "-123456"}});
  tables::SaveTableFile(t, path);
}

void WriteFailedComputers(const fs::path& path) {
  tables::DataTable t(tables::FailedComputersLayout());
  t.Append({{"ProviderName", "Microsoft Windows Network"}, {"DomainName", "CORP"}, {"MachineName", "PC9"},
            {"FailReason", "Ping failed"}, {"Action", "SCANPRODUCTKEYS"}});
  tables::SaveTableFile(t, path);
}

void WriteQueue(const fs::path& path) {
  tables::DataTable t(queue::ServiceInstallLayout());
  t.Append({{"ImageIndex", 1}, {"DomainName", "CORP"}, {"MachineName", "PC4"}, {"Descriptions", "Offline"}});
  t.Append({{"ImageIndex", 0}, {"DomainName", "CORP"}, {"MachineName", "PC0"}, {"Descriptions", "Online"}});
  tables::SaveTableFile(t, path);
}

void WriteMachines(const fs::path& path) {
  tables::DataTable t(discovery::MachineDataLayout());
  t.Append({{"DomainName", "CORP"}, {"MachineName", "PC5"}, {"IPAddress", "10.0.0.5"}, {"BuildNumber", 2600}});
  tables::SaveTableFile(t, path);
}

void WriteList(const fs::path& path) {
  tables::SaveListViewFile({{"CORP", 0, {"PC6", "Scan - Finished"}}, {"LAB", 1, {"PC7", "Ping failed"}}}, path);
}

struct BadCase {
  const char* label;
  std::vector<std::string> args;  // IN is "{dir}/..." and OUT "{out}"
  const char* said;               // part of the one line on standard error
};

// Every refusal exits 2 with one line saying which, and leaves an existing output as it was.
// The help offers every format the command writes, and not the desktop program's PDF.
TEST(ExportCommand, HelpNamesTheFormatsItWrites) {
  const auto help = RunCliInProcess({"help", "export"});
  ASSERT_EQ(help.exitCode, 0) << help.err;
  for (const app::ExportFormatInfo& info : app::ExportFormats())
    EXPECT_NE(help.out.find(std::string(info.name)), std::string::npos) << info.name;
  std::string lower = help.out;
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  EXPECT_EQ(lower.find("pdf"), std::string::npos) << help.out;
}

TEST(ExportCommand, BadArgumentsAndInputsExitTwoWithOneLineAndKeepTheOutput) {
  TempDir dir;
  WriteResults(dir / "r.sif");
  WriteList(dir / "m.dat");
  const std::string results = testsupport::ReadFile(dir / "r.sif");
  testsupport::WriteFile(dir / "cut.sif", results.substr(0, results.size() - 20));
  testsupport::WriteFile(dir / "junk.sif", "hello");
  fs::create_directory(dir / "folder.sif");
  tables::DataTable credentials(queue::AltCredentialsLayout());
  credentials.Append({{queue::kAltDomainField, "CORP"}});
  tables::SaveTableFile(credentials, dir / "c.acr");

  const BadCase cases[] = {
      {"no input", {"export", "--format", "csv", "-o", "{out}"}, "export needs one input file"},
      {"two inputs", {"export", "{dir}/r.sif", "{dir}/m.dat", "--format", "csv", "-o", "{out}"}, "one input file"},
      {"no format", {"export", "{dir}/r.sif", "-o", "{out}"}, "export needs --format html|xls|xml|csv|txt|xlsx|json"},
      {"unknown format", {"export", "{dir}/r.sif", "--format", "docx", "-o", "{out}"}, "not 'docx'"},
      // The desktop program's PDF is no format of the command line's, nor named in its list.
      {"pdf", {"export", "{dir}/r.sif", "--format", "pdf", "-o", "{out}"},
       "--format must be one of html|xls|xml|csv|txt|xlsx|json, not 'pdf'"},
      {"PDF", {"export", "{dir}/r.sif", "--format", "PDF", "-o", "{out}"}, "json, not 'PDF'"},
      {"no output", {"export", "{dir}/r.sif", "--format", "csv"}, "export needs -o OUT"},
      {"group-by with a flat format",
       {"export", "{dir}/r.sif", "--format", "csv", "--group-by", "Status", "-o", "{out}"},
       "--group-by needs --format html, xls or xml"},
      {"missing input", {"export", "{dir}/none.sif", "--format", "csv", "-o", "{out}"}, "none.sif: the file does not exist"},
      {"folder as input", {"export", "{dir}/folder.sif", "--format", "csv", "-o", "{out}"}, "folder.sif: this is a folder"},
      {"neither table nor list", {"export", "{dir}/junk.sif", "--format", "html", "-o", "{out}"},
       "junk.sif: neither a table file nor a list view file"},
      {"records cut short, streamed", {"export", "{dir}/cut.sif", "--format", "csv", "-o", "{out}"},
       "cut.sif: the file ends early"},
      {"records cut short, grouped", {"export", "{dir}/cut.sif", "--format", "xml", "-o", "{out}"},
       "cut.sif: the file ends early"},
      {"credentials", {"export", "{dir}/c.acr", "--format", "html", "-o", "{out}"},
       "c.acr: holds Alternate Credentials; export reads detailed results (.sif)"},
      {"unknown column", {"export", "{dir}/r.sif", "--format", "csv", "--columns", "Machine,Colour", "-o", "{out}"},
       "--columns: unknown column 'Colour' (the columns are ID, Machine (MachineName), DomainName, Status, "
       "Scanned from key (RegKey), Product key value (RegKeyValue), Product key data (RegKeyValueData))"},
      {"column twice", {"export", "{dir}/r.sif", "--format", "csv", "--columns", "machine,MachineName", "-o", "{out}"},
       "--columns: the column 'MachineName' is named twice"},
      {"unknown group field", {"export", "{dir}/r.sif", "--format", "html", "--group-by", "Colour", "-o", "{out}"},
       "--group-by: unknown column 'Colour'"},
      {"list column unknown", {"export", "{dir}/m.dat", "--format", "csv", "--columns", "Action", "-o", "{out}"},
       "(the columns are Domain, Computer, Status)"},
      {"filter that does not parse",
       {"export", "{dir}/r.sif", "--format", "csv", "--filter", "MachineName = 'PC1", "-o", "{out}"},
       "--filter: filter: text without its closing quote at column 15"},
      {"filter on an unknown field", {"export", "{dir}/r.sif", "--format", "html", "--filter", "Colour = 'red'", "-o", "{out}"},
       "--filter: filter: unknown field \"Colour\" at column 1"},
      {"output is the input", {"export", "{dir}/r.sif", "--format", "csv", "-o", "{dir}/r.sif"}, "the same file as"},
      {"output folder missing", {"export", "{dir}/r.sif", "--format", "csv", "-o", "{dir}/no/such/folder/x.csv"},
       "x.csv"},
  };
  for (const BadCase& c : cases) {
    testsupport::WriteFile(dir / "out.txt", "old output");
    std::vector<std::string> args;
    for (std::string arg : c.args) {
      if (arg == "{out}") arg = (dir / "out.txt").string();
      if (arg.starts_with("{dir}")) arg = dir.path().string() + arg.substr(5);
      args.push_back(arg);
    }
    const auto result = RunCliInProcess(args);
    EXPECT_EQ(result.exitCode, 2) << c.label;
    EXPECT_EQ(std::ranges::count(result.err, '\n'), 1) << c.label << ": " << result.err;
    EXPECT_TRUE(result.err.starts_with("quorvane-cli: ")) << c.label << ": " << result.err;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << c.label << ": " << result.err;
    EXPECT_EQ(testsupport::ReadFile(dir / "out.txt"), "old output") << c.label;
    EXPECT_EQ(testsupport::ReadFile(dir / "r.sif"), results) << c.label;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 7)
      << "a temporary file was left behind";
}


using Writer = std::unique_ptr<app::ExportWriter>;

// Every export in this file is made at this moment, so that workbooks compare byte for byte.
constexpr long kCreated = 1'700'000'000;

app::ExportSettings FixedSettings() {
  app::ExportSettings settings;
  settings.created = std::chrono::system_clock::from_time_t(kCreated);
  return settings;
}

class ExportCommandFiles : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SOURCE_DATE_EPOCH", std::to_string(kCreated).c_str(), 1); }
  void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }

  // Runs export; the file it wrote.
  std::string Export(const std::vector<std::string>& args) {
    const auto result = RunCliInProcess(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.err.empty()) << result.err;
    const auto out = std::ranges::find(args, "-o");
    return out == args.end() ? std::string() : testsupport::ReadFile(*(out + 1));
  }

  TempDir dir;
};

std::string FormatName(app::ExportFormat format) { return std::string(app::InfoOf(format).name); }

// The rows of a table file as the desktop program holds them after "Load List".
std::vector<tables::Row> Loaded(const fs::path& path, const tables::TableLayout& layout) {
  tables::DataTable table(layout);
  tables::LoadTableFile(table, path);
  return table.Rows();
}

struct InputCase {
  const char* file;
  void (*write)(const fs::path&);
  tables::TableLayout (*table)();       // null for a result list
  tables::GridLayout (*grid)();         // the grid the desktop program shows it in
  std::vector<tables::GridColumn> flat;  // what a flat export writes by default
};

// Each kind of input, in each format, holds what the desktop program's export of the same
// rows holds: its grid for html, xls and xml, its rows flat for the others, a result list's
// lines as the list shows them.
TEST_F(ExportCommandFiles, EachInputInEachFormatIsWhatTheDesktopProgramWrites) {
  namespace sq = tables::status_queue;
  // Status is the results grid's group: flat, it is a column in its place; ID stays hidden.
  const std::vector<tables::GridColumn> flatResults{
      {sq::MachineName, "Machine", 150},        {sq::DomainName, "DomainName", 110},
      {sq::Status, "Status", 354},              {sq::RegKey, "Scanned from key", 150},
      {sq::RegKeyValue, "Product key value", 300}, {sq::RegKeyValueData, "Product key data", 500}};
  const std::vector<InputCase> inputs{
      {"r.sif", WriteResults, tables::StatusQueueLayout, app::StatusQueueGridLayout, flatResults},
      // The program's own results file, and a file named for one table holding another's rows.
      {"StatusQueue.dat", WriteResults, tables::StatusQueueLayout, app::StatusQueueGridLayout, flatResults},
      {"failed.sif", WriteFailedComputers, tables::FailedComputersLayout, app::FailedComputersGridLayout,
       app::FailedComputersGridLayout().columns},
      {"f.fcl", WriteFailedComputers, tables::FailedComputersLayout, app::FailedComputersGridLayout,
       app::FailedComputersGridLayout().columns},
      {"q.mqd", WriteQueue, queue::ServiceInstallLayout, app::MachineQueueGridLayout,
       app::MachineQueueGridLayout().columns},
      {"n.nml", WriteMachines, discovery::MachineDataLayout, app::MachineDataGridLayout,
       app::MachineDataGridLayout().columns},
      {"m.dat", WriteList, nullptr, nullptr, {}},
  };
  for (const InputCase& input : inputs) {
    const fs::path in = dir / input.file;
    input.write(in);
    for (const app::ExportFormatInfo& info : app::ExportFormats()) {
      const std::string label = std::string(input.file) + " as " + std::string(info.name);
      const fs::path byCli = dir / ("cli." + std::string(info.extension));
      const fs::path direct = dir / ("direct." + std::string(info.extension));
      const std::string written = Export({"export", in.string(), "--format", FormatName(info.format), "-o", byCli.string()});

      const Writer writer = app::MakeExportWriter(info.format, direct, FixedSettings());
      if (!input.table) {
        app::ExportListLines(tables::LoadListViewFile(in), app::MultiTaskingListColumns(), *writer);
      } else {
        const tables::TableLayout table = input.table();
        const std::vector<tables::Row> rows = Loaded(in, table);
        if (info.grouped)
          app::ExportGrid(table.fields, rows, input.grid(), {}, *writer);
        else
          app::ExportRows(table.fields, input.flat, rows, *writer);
      }
      EXPECT_FALSE(written.empty()) << label;
      EXPECT_EQ(written, testsupport::ReadFile(direct)) << label;
    }
  }
}

// The grouped formats keep the grid's groups (ascending, rows by machine inside), or the
// ones asked for, nested outermost first.
TEST_F(ExportCommandFiles, GroupedFormatsWriteTheGridsGroupsOrTheOnesAskedFor) {
  namespace sq = tables::status_queue;
  WriteResults(dir / "r.sif");
  const std::string html = Export({"export", (dir / "r.sif").string(), "--format", "html", "-o", (dir / "r.html").string()});
  const size_t office = html.find("Status: Office"), windows = html.find("Status: Windows XP (2)");
  ASSERT_NE(office, std::string::npos) << html;
  ASSERT_NE(windows, std::string::npos) << html;
  EXPECT_LT(office, html.find(">PC1<"));
  EXPECT_LT(office, windows);
  EXPECT_LT(windows, html.find(">PC2<"));
  EXPECT_LT(html.find(">PC2<"), html.find(">PC3<"));
  EXPECT_EQ(html.find(">Windows XP<"), std::string::npos) << "a grouped field is no column";

  const std::vector<tables::Row> rows = Loaded(dir / "r.sif", tables::StatusQueueLayout());
  tables::GridLayout nested = app::StatusQueueGridLayout();
  nested.groups = {{sq::DomainName}, {sq::Status}};
  for (const char* format : {"html", "xls", "xml"}) {
    const fs::path out = dir / (std::string("g.") + format);
    const std::string written =
        Export({"export", (dir / "r.sif").string(), "--format", format, "--group-by", "domainname, STATUS", "-o", out.string()});
    const Writer writer = app::MakeExportWriter(*app::ExportFormatNamed(format), dir / "direct", FixedSettings());
    app::ExportGrid(tables::StatusQueueLayout().fields, rows, nested, {}, *writer);
    EXPECT_EQ(written, testsupport::ReadFile(dir / "direct")) << format;
    const size_t corp = written.find("DomainName: CORP (2)"), lab = written.find("DomainName: LAB (1)");
    EXPECT_LT(corp, written.find("Status: Windows XP (2)")) << format;
    EXPECT_LT(written.find("Status: Windows XP (2)"), lab) << format;
    EXPECT_NE(lab, std::string::npos) << format;
  }
}

// --columns by caption or name in the order given, --filter as the grid writes it: the rows
// that pass, in file order.
TEST_F(ExportCommandFiles, ChosenColumnsAndAFilterWriteThoseColumnsOfThePassingRows) {
  namespace sq = tables::status_queue;
  WriteResults(dir / "r.sif");
  const fs::path out = dir / "r.csv";
  const auto result = RunCliInProcess({"export", (dir / "r.sif").string(), "--format", "csv", "--columns",
                                       "product KEY data,MachineName,ID", "--filter",
                                       "(DomainName = 'CORP') AND NOT (UPPER(RegKeyValueData) LIKE UPPER('bcd%'))",
                                       "-o", out.string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "1 rows written to " + out.string() + "\n");

  const std::vector<tables::Row> rows = Loaded(dir / "r.sif", tables::StatusQueueLayout());
  const Writer writer = app::MakeExportWriter(app::ExportFormat::Csv, dir / "direct.csv", FixedSettings());
  const std::vector<tables::GridColumn> columns{
      {sq::RegKeyValueData, "Product key data", 500}, {sq::MachineName, "Machine", 150}, {sq::ID, "ID", 104}};
  app::ExportRows(tables::StatusQueueLayout().fields, columns, std::span(rows).subspan(2, 1), *writer);
  EXPECT_EQ(testsupport::ReadFile(out), testsupport::ReadFile(dir / "direct.csv"));
  EXPECT_NE(testsupport::ReadFile(out).find("-123456;PC2;3"), std::string::npos) << testsupport::ReadFile(out);

  // A result list's columns are its captions.
  WriteList(dir / "m.dat");
  const std::string list = Export({"export", (dir / "m.dat").string(), "--format", "csv", "--filter",
                                   "Status LIKE 'Ping%'", "--columns", "computer,domain", "-o", out.string()});
  EXPECT_NE(list.find("Computer;Domain"), std::string::npos) << list;
  EXPECT_NE(list.find("PC7;LAB"), std::string::npos) << list;
  EXPECT_EQ(list.find("PC6"), std::string::npos) << list;
}

// The README's example, run as it stands on the demo lab (the scan starts worker threads).
TEST(ExportReadmeThreads, TheExampleScansTheDemoLabAndExportsAWorkbookAndTheGroupedGrid) {
  TempDir dir;
  // The settings of whoever runs the tests do not count.
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const std::optional<std::string> savedConfigHome = configHome ? std::optional<std::string>(configHome) : std::nullopt;
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  const std::string readme = testsupport::ReadFile(testsupport::SourceDir() / "README.md");
  const size_t section = readme.find("### `quorvane-cli export`");
  ASSERT_NE(section, std::string::npos);
  std::istringstream lines(readme.substr(section, readme.find("\n### ", section + 1) - section));
  size_t commands = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("./build/quorvane-cli ")) continue;
    line = line.substr(0, line.find(" #"));
    std::istringstream words(line);
    cli::Args args;
    for (std::string word; words >> word;) {
      if (word == "build/demo-lab") word = testsupport::DemoLabDir().string();
      if (word.find('/') == std::string::npos && (word.ends_with(".sif") || word.ends_with(".xlsx") || word.ends_with(".html")))
        word = (dir / word).string();
      args.push_back(word);
    }
    args.erase(args.begin());  // the program
    const auto result = RunCliInProcess(args);
    EXPECT_LE(result.exitCode, 1) << line << ": " << result.err;  // 1: some demo machines fail, as they should
    ++commands;
  }
  EXPECT_EQ(commands, 3u);
  EXPECT_TRUE(testsupport::ReadFile(dir / "demo.xlsx").starts_with("PK")) << "a workbook is a zip file";
  const std::string html = testsupport::ReadFile(dir / "demo.html");
  EXPECT_NE(html.find("Status: "), std::string::npos) << html;
  if (savedConfigHome)
    setenv("XDG_CONFIG_HOME", savedConfigHome->c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}
}  // namespace
