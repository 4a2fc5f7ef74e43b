#pragma once
// The record layouts of the detailed results (`tbStatusQueue`) and of the failed
// computers (`tbFailedComputers`).
#include <cstddef>

#include "tables/FieldValue.h"

namespace tables {

// One row per finding or failed pre-check of a scan.
TableLayout StatusQueueLayout();
namespace status_queue {
enum Field : size_t { ID, MachineName, DomainName, Status, RegKey, RegKeyValue, RegKeyValueData };
}

// One row per machine and failure of a scan; `Action` names the job kind to re-apply.
TableLayout FailedComputersLayout();
namespace failed_computers {
enum Field : size_t { ID, ProviderName, DomainName, MachineName, FailReason, Action };
}

}  // namespace tables
