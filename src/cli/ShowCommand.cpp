// quorvane-cli show FILE [--format table|csv|json]: the rows of a table file (with the
// file's own field definitions) or the lines of a list view file.
#include <algorithm>
#include <ostream>
#include <sstream>

#include "base/FileIo.h"
#include "cli/Command.h"
#include "cli/ScanResultWriters.h"
#include "tables/ListViewFile.h"
#include "tables/TableExport.h"
#include "tables/TableFile.h"

namespace {

using cli::RecordFormat;

// The rows as aligned columns under the file's field names.
void WriteColumns(std::ostream& out, const std::vector<tables::Field>& fields, const std::vector<tables::Row>& rows) {
  cli::TextRow names;
  for (const tables::Field& field : fields) names.push_back(field.name);
  std::vector<cli::TextRow> texts;
  for (const tables::Row& row : rows) {
    cli::TextRow text;
    for (size_t i = 0; i < fields.size(); ++i) text.push_back(tables::ValueText(row.Ref(i), fields[i].type));
    texts.push_back(std::move(text));
  }
  cli::WriteRecords(out, RecordFormat::Table, names, texts);
}

void WriteColumns(std::ostream& out, const std::vector<tables::ListViewLine>& lines) {
  size_t subItems = 0;
  for (const auto& line : lines) subItems = std::max(subItems, line.subItems.size());
  cli::TextRow names{"Caption", "ImageIndex"};
  for (size_t i = 1; i <= subItems; ++i) names.push_back("SubItem" + std::to_string(i));
  std::vector<cli::TextRow> texts;
  for (const auto& line : lines) {
    cli::TextRow text{line.caption, std::to_string(line.imageIndex)};
    text.insert(text.end(), line.subItems.begin(), line.subItems.end());
    text.resize(names.size());
    texts.push_back(std::move(text));
  }
  cli::WriteRecords(out, RecordFormat::Table, names, texts);
}

int Run(const cli::ArgList& args, cli::Io& io) {
  const RecordFormat format = cli::FormatOf(args, RecordFormat::Csv);
  const cli::Args& files = args.Positionals();
  if (files.size() != 1) throw cli::UsageError("show needs one file (see 'quorvane-cli help show')");
  const std::string& path = files[0];

  // Everything is read and checked before the first line goes out.
  std::ostringstream text;
  try {
    const std::string data = base::ReadWholeFile(path, tables::kTableFileLimit);
    if (data.starts_with(tables::kTableFileSignature)) {
      const tables::TableFileContents contents = tables::ParseTableFile(data);
      if (format == RecordFormat::Csv)
        tables::WriteCsv(text, contents.fileFields, contents.rows);
      else if (format == RecordFormat::Json)
        tables::WriteJson(text, contents.fileFields, contents.rows);
      else
        WriteColumns(text, contents.fileFields, contents.rows);
    } else if (data.starts_with(tables::kListViewSignature)) {
      const auto lines = tables::ParseListViewFile(data);
      if (format == RecordFormat::Csv)
        tables::WriteCsv(text, lines);
      else if (format == RecordFormat::Json)
        tables::WriteJson(text, lines);
      else
        WriteColumns(text, lines);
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
      {"--format", "table|csv|json",
       "CSV (default; a table file's own fields as the header, values exactly as stored), JSON, or aligned columns"}},
     Run}};

}  // namespace
