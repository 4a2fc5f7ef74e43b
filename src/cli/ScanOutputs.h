#pragma once
// Where "quorvane-cli scan" writes: the results (--output, else standard output), the
// failed computers (--failed) and the status information file (--save). The files are
// planned and checked before the scan, so that a wrong path costs no scan time, and
// written after it, each in one piece, so that nothing half-written is left when the disk
// fills up or the program is stopped.
#include <filesystem>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/ScanRequest.h"
#include "cli/ScanResultWriters.h"
#include "tables/DataTable.h"

namespace cli {

// What a file holds.
enum class ScanFileKind { Results, FailedList, FailedCsv, FailedJson, StatusFile };

struct PlannedFile {
  const char* option;  // the switch that names it
  std::filesystem::path path;
  ScanFileKind kind;
};

struct ScanOutputPlan {
  RecordFormat format = RecordFormat::Table;  // of the results
  bool resultsToStandardOutput = true;
  std::vector<PlannedFile> files;
};

// What the scan leaves to write.
struct ScanResults {
  const tables::DataTable& results;          // tbStatusQueue
  const tables::DataTable& failedComputers;  // tbFailedComputers
  std::vector<MachineStatus> machines;       // each scanned machine's final status
  size_t scanned = 0;                        // machines and refused folders
};

// The files of `request`, each checked to be writable and no two the same. Throws
// UsageError for an extension of another kind of file or a file that cannot be written.
ScanOutputPlan PlanOutputs(const ScanRequest& request);

// Writes the results and every planned file; false, after saying why, when a file could
// not be written (the others are written all the same).
bool WriteOutputs(const ScanOutputPlan& plan, const ScanResults& results, Io& io);

}  // namespace cli
