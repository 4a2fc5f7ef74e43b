#include "discovery/FetchedMachines.h"

#include <algorithm>
#include <tuple>

#include "discovery/MachineData.h"

namespace discovery {

std::vector<tables::Row> FetchedMachines(const tables::DataTable& machineData, base::DateTime since) {
  std::vector<tables::Row> rows;
  for (const tables::Row& row : machineData.Rows())
    if (!row.IsNull(mfLastUpdateDateTime) && row.Date(mfLastUpdateDateTime).days >= since.days) rows.push_back(row);
  std::ranges::stable_sort(rows, [](const tables::Row& a, const tables::Row& b) {
    return std::tuple(a.Text(mfProviderName), a.Text(mfDomainName), a.Text(mfMachineName)) <
           std::tuple(b.Text(mfProviderName), b.Text(mfDomainName), b.Text(mfMachineName));
  });
  return rows;
}

}  // namespace discovery
