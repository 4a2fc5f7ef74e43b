// quorvane-cli export IN --format FORMAT -o OUT: a table file or a result list in one of the
// export formats, with the columns, captions and groups its grid shows, through the writers
// the desktop program's exports use. The grouped formats (html, xls, xml) write the grid:
// its groups and order, every row read first; the flat ones write the rows in file order,
// one row in memory at a time.
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/export/ExportFormat.h"
#include "app/export/ExportWriter.h"
#include "app/export/GridExport.h"
#include "base/FileIo.h"
#include "cli/Command.h"
#include "cli/ExportColumns.h"
#include "cli/ExportInput.h"
#include "cli/VisibleText.h"
#include "tables/TableFilter.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

std::string FormatNames() {
  std::string names;
  for (const app::ExportFormatInfo& info : app::ExportFormats()) names += (names.empty() ? "" : "|") + std::string(info.name);
  return names;
}

std::string GroupedFormatNames() {
  std::string names;
  const auto formats = app::ExportFormats();
  for (const app::ExportFormatInfo& info : formats)
    if (info.grouped) names += (names.empty() ? "" : ", ") + std::string(info.name);
  if (const size_t comma = names.rfind(", "); comma != std::string::npos) names.replace(comma, 2, " or ");
  return names;
}

app::ExportFormat FormatOf(const ArgList& args) {
  const auto name = args.Option("--format");
  if (!name) throw UsageError("export needs --format " + FormatNames());
  const auto format = app::ExportFormatNamed(*name);
  if (!format) throw UsageError("--format must be one of " + FormatNames() + ", not '" + VisibleText(*name) + "'");
  return *format;
}

// SOURCE_DATE_EPOCH (seconds since 1970), when set, is the moment a workbook says it was
// made, so that the same input gives the same bytes.
app::ExportSettings SettingsFromEnvironment() {
  app::ExportSettings settings;
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (end == epoch || *end || errno || seconds < 0)
      throw UsageError("SOURCE_DATE_EPOCH must be a number of seconds, not '" + VisibleText(epoch) + "'");
    settings.created = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
  }
  return settings;
}

int RunExport(const ArgList& args, Io& io) {
  if (args.Positionals().size() != 1) throw UsageError("export needs one input file (see 'quorvane-cli help export')");
  const fs::path in = args.Positionals()[0];
  const app::ExportFormat format = FormatOf(args);
  const bool grouped = app::InfoOf(format).grouped;
  const auto out = args.Option("-o");
  if (!out) throw UsageError("export needs -o OUT");
  const auto groupBy = args.Option("--group-by");
  if (groupBy && !grouped) throw UsageError("--group-by needs --format " + GroupedFormatNames());
  if (base::SameFile(in, *out)) throw UsageError(*out + ": the same file as " + in.string());
  const app::ExportSettings settings = SettingsFromEnvironment();

  ExportInput input(in);
  const std::vector<tables::Field>& fields = input.Fields();
  tables::GridLayout layout = input.Layout();
  if (const auto columns = args.Option("--columns")) layout = WithColumns(layout, fields, *columns);
  if (groupBy) layout = WithGroups(layout, fields, *groupBy);
  std::unique_ptr<tables::TableFilter> filter;
  if (const auto expression = args.Option("--filter")) {
    try {
      filter = std::make_unique<tables::TableFilter>(*expression, fields, false);
    } catch (const tables::FilterError& e) {
      throw UsageError(std::string("--filter: ") + e.what());
    }
  }
  size_t rows = 0;
  const app::RowSource next = [&](tables::Row& row) {
    while (auto read = input.Next())
      if (!filter || filter->Matches(*read)) {
        row = std::move(*read);
        ++rows;
        return true;
      }
    return false;
  };

  try {
    const std::unique_ptr<app::ExportWriter> writer = app::MakeExportWriter(format, *out, settings);
    if (grouped) {
      std::vector<tables::Row> all;
      for (tables::Row row; next(row);) all.push_back(std::move(row));
      app::ExportGrid(fields, all, layout, {}, *writer);
    } else {
      app::ExportRows(fields, FlatColumns(layout), next, *writer);
    }
  } catch (const app::ExportError& e) {
    throw UsageError(e.what());
  }
  io.out << rows << " rows written to " << *out << "\n";
  return kExitOk;
}

CommandRegistration reg{
    {"export",
     "Export a table file or result list to html, xls, xml, csv, txt, xlsx or json",
     {{"IN", "", "a table file (.sif, .fcl, .mqd, .nml) or a result list (.dat)"},
      {"--format", "html|xls|xml|csv|txt|xlsx|json", "the form of OUT", true},
      {"-o", "OUT", "the file to write, replaced whole (left as it was when the export fails)", true},
      {"--columns", "A,B,...", "these columns, in this order (field names or captions, any letter case)"},
      {"--group-by", "FIELD,...", "group by these fields, outermost first, in place of the grid's groups (html, xls, xml)"},
      {"--filter", "EXPR", "only the rows that pass this filter expression, as a grid's filter writes it"}},
     RunExport,
     "By default the columns, captions, groups and order of the file's grid: the detailed results grouped by\n"
     "Status and sorted by Machine, the failed computers, the machine queue, the machine list, the\n"
     "multi-tasking list's Domain, Computer and Status. html, xls and xml write the grid with its group\n"
     "rows (a grouped field shows as group rows, not as a column); csv (\";\" between values), txt (tabs),\n"
     "xlsx and json write the rows flat in file order, a grouped field as a column, one row in memory at a\n"
     "time. A filter names the table's fields: (MachineName = 'PC1') AND NOT (Status LIKE 'Win%'); for a\n"
     ".dat file Domain, Computer and Status. With SOURCE_DATE_EPOCH set, a workbook says it was made then."}};

}  // namespace
}  // namespace cli
