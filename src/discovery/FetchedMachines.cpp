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


tables::TableLayout FetchedMachinesLayout() {
  using tables::FieldType;
  return {"qryFetchedMachines",
          {{"ProviderName", FieldType::String, 60, "Provider"},
           {"DomainName", FieldType::String, 60, "Domain"},
           {"MachineName", FieldType::String, 60, "Machine"},
           {"Description", FieldType::String, 80, "Description"}}};
}

tables::GridLayout FetchedMachinesGridLayout() {
  return {.columns = {{.field = 0, .caption = "Provider", .width = 180},
                      {.field = 1, .caption = "Domain", .width = 90},
                      {.field = 2, .caption = "Machine", .width = 110},
                      {.field = 3, .caption = "Description", .width = 180}}};
}

size_t FillFetchedMachines(tables::DataTable& list, const tables::DataTable& machineData, base::DateTime since) {
  const std::vector<tables::Row> rows = FetchedMachines(machineData, since);
  list.BeginUpdate();
  list.Empty();
  for (const tables::Row& row : rows)
    list.Append({{"ProviderName", row.Ref(mfProviderName)},
                 {"DomainName", row.Ref(mfDomainName)},
                 {"MachineName", row.Ref(mfMachineName)},
                 {"Description", row.Ref(mfDescription)}});
  list.EndUpdate();
  return rows.size();
}

}  // namespace discovery
