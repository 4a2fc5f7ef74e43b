// quorvane-cli show FILE [--format csv|json]: the rows of a table file (with the file's own
// field definitions) or the lines of a list view file.
#include <ostream>
#include <sstream>

#include "base/FileIo.h"
#include "cli/Command.h"
#include "tables/ListViewFile.h"
#include "tables/TableExport.h"
#include "tables/TableFile.h"

namespace {

int Run(const cli::ArgList& args, cli::Io& io) {
  const std::string format = args.Option("--format").value_or("csv");
  const cli::Args& files = args.Positionals();
  if (files.size() != 1) throw cli::UsageError("show needs one file (see 'quorvane-cli help show')");
  if (format != "csv" && format != "json") throw cli::UsageError("--format must be csv or json, not " + format);
  const std::string& path = files[0];

  // Everything is read and checked before the first line goes out.
  std::ostringstream text;
  try {
    const std::string data = base::ReadWholeFile(path);
    if (data.starts_with(tables::kTableFileSignature)) {
      const tables::TableFileContents contents = tables::ParseTableFile(data);
      if (format == "csv")
        tables::WriteCsv(text, contents.fileFields, contents.rows);
      else
        tables::WriteJson(text, contents.fileFields, contents.rows);
    } else if (data.starts_with(tables::kListViewSignature)) {
      const auto lines = tables::ParseListViewFile(data);
      if (format == "csv")
        tables::WriteCsv(text, lines);
      else
        tables::WriteJson(text, lines);
    } else {
      throw cli::UsageError(path + ": neither a table file nor a list view file");
    }
  } catch (const base::FileIoError& e) {
    throw cli::UsageError(path + ": " + e.what());
  } catch (const tables::TableFileError& e) {
    throw cli::UsageError(path + ": " + e.Problem());
  } catch (const tables::ListViewFileError& e) {
    throw cli::UsageError(path + ": " + e.what());
  }
  io.out << text.str();
  return cli::kExitOk;
}

cli::CommandRegistration reg{
    {"show",
     "Print the rows of a table file or the lines of a list view file",
     {{"FILE", "", "a table file (.sif, .fcl, .mqd, .nml, ...) or a list view file (.dat)"},
      {"--format", "csv|json", "CSV (default; a table file's own fields as the header) or JSON"}},
     Run}};

}  // namespace
