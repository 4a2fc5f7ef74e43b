#pragma once
// The query of the "Fetched Machines" list: the records written since a fetch started,
// ordered by provider, domain and machine.
#include <vector>

#include "base/DateTime.h"
#include "tables/DataTable.h"
#include "tables/GridLayout.h"

namespace discovery {

inline constexpr char kFetchedMachinesCaption[] = "Fetched Machines";
inline constexpr char kFetchedMachinesHeader[] = "Fetched computers";
inline constexpr char kFetchedMachinesSubHeader[] = "List of all network computers that where fetched.";
inline constexpr char kRecordsCount[] = "%d Records";

// Records whose LastUpdateDateTime is at or after `since`, by ProviderName, DomainName,
// MachineName.
std::vector<tables::Row> FetchedMachines(const tables::DataTable& machineData, base::DateTime since);

// The list's own table: ProviderName, DomainName, MachineName, Description.
tables::TableLayout FetchedMachinesLayout();
// Its grid: provider, domain, machine, description.
tables::GridLayout FetchedMachinesGridLayout();
// Replaces the list's rows with the query's over `machineData`; returns how many there are.
size_t FillFetchedMachines(tables::DataTable& list, const tables::DataTable& machineData, base::DateTime since);

}  // namespace discovery
