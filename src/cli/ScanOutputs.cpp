#include "cli/ScanOutputs.h"

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string_view>
#include <utility>

#include "base/FileIo.h"
#include "base/Utf8Text.h"
#include "tables/ResultTables.h"
#include "tables/TableFile.h"
#include "tables/TableFileTypes.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// The file's extension in lower case when it names one of the kinds `allowed` or none the
// program knows; an extension of another kind (a table file's, .csv, .json) is refused, so
// that a file never holds what its name denies.
std::string FileKindExtension(const char* option, const std::string& path,
                              std::initializer_list<std::string_view> allowed) {
  const std::string extension = base::Utf8Lower(fs::path(path).extension().string());
  if (std::ranges::find(allowed, extension) != allowed.end()) return extension;
  if (tables::FindTableFileType(path) || extension == ".csv" || extension == ".json") {
    std::string kinds;
    for (const std::string_view kind : allowed) kinds += (kinds.empty() ? "" : ", ") + std::string(kind);
    throw UsageError(std::string(option) + " " + path + ": the extension " + extension +
                     " names another kind of file (" + option + " writes " + kinds + ")");
  }
  return extension;
}

// Each file can be written, and no two name the same file (one would overwrite the other).
void CheckWritable(const std::vector<PlannedFile>& files) {
  for (size_t i = 0; i < files.size(); ++i) {
    const PlannedFile& file = files[i];
    const std::string where = std::string(file.option) + " " + file.path.string();
    for (size_t j = 0; j < i; ++j)
      if (base::SameFile(files[j].path, file.path))
        throw UsageError(where + ": the same file as " + files[j].option + " " + files[j].path.string());
    try {
      base::AtomicFileWriter probe(file.path);  // removed again: not committed
    } catch (const base::FileIoError& e) {
      throw UsageError(where + ": " + e.what());
    }
  }
}

void WriteResults(std::ostream& out, RecordFormat format, const ScanResults& results) {
  if (format == RecordFormat::Csv)
    WriteTableCsv(out, results.results);
  else if (format == RecordFormat::Json)
    WriteTableJson(out, results.results);
  else
    WriteResultsTable(out, results.results, results.machines);
}

void WriteFile(std::ostream& out, const ScanOutputPlan& plan, ScanFileKind kind, const ScanResults& results) {
  const tables::DataTable& failed = results.failedComputers;
  switch (kind) {
    case ScanFileKind::Results:
      return WriteResults(out, plan.format, results);
    case ScanFileKind::FailedList:
      return tables::WriteTableFile(out, failed.Fields(), failed.Rows());
    case ScanFileKind::FailedCsv:
      return WriteTableCsv(out, failed);
    case ScanFileKind::FailedJson:
      return WriteTableJson(out, failed);
    case ScanFileKind::StatusFile:
      return tables::WriteTableFile(out, results.results.Fields(), results.results.Rows());
  }
}

// "the scan of 14 machines ran (4 failed)".
std::string ScanSummary(size_t machines, const tables::DataTable& failedComputers) {
  std::set<std::pair<std::string, std::string>> failed;
  for (const tables::Row& row : failedComputers.Rows())
    failed.emplace(row.Text(tables::failed_computers::MachineName), row.Text(tables::failed_computers::DomainName));
  return "the scan of " + std::to_string(machines) + (machines == 1 ? " machine" : " machines") + " ran (" +
         std::to_string(failed.size()) + " failed)";
}

}  // namespace

ScanOutputPlan PlanOutputs(const ScanRequest& request) {
  ScanOutputPlan plan;
  plan.format = request.format;
  if (request.output) {
    plan.resultsToStandardOutput = false;
    plan.files.push_back({"--output", *request.output, ScanFileKind::Results});
  }
  if (request.failedFile) {
    const std::string extension = FileKindExtension("--failed", *request.failedFile, {".fcl", ".csv", ".json"});
    const ScanFileKind kind = extension == ".fcl"    ? ScanFileKind::FailedList
                              : extension == ".json" ? ScanFileKind::FailedJson
                                                     : ScanFileKind::FailedCsv;
    plan.files.push_back({"--failed", *request.failedFile, kind});
  }
  if (request.saveFile) {
    FileKindExtension("--save", *request.saveFile, {".sif"});
    plan.files.push_back({"--save", *request.saveFile, ScanFileKind::StatusFile});
  }
  CheckWritable(plan.files);
  return plan;
}

bool WriteOutputs(const ScanOutputPlan& plan, const ScanResults& results, Io& io) {
  if (plan.resultsToStandardOutput) WriteResults(io.out, plan.format, results);
  bool written = true;
  for (const PlannedFile& file : plan.files) {
    try {
      base::AtomicFileWriter writer(file.path);
      WriteFile(writer.Stream(), plan, file.kind, results);
      writer.Commit();
    } catch (const std::exception& e) {
      io.err << "quorvane-cli: " << ScanSummary(results.scanned, results.failedComputers) << ", but " << file.option
             << " " << file.path.string() << " could not be written: " << e.what() << "\n";
      written = false;
    }
  }
  return written;
}

}  // namespace cli
