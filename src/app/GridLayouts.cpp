#include "app/GridLayouts.h"

#include "discovery/MachineData.h"
#include "queue/ServiceInstallTable.h"
#include "tables/ResultTables.h"

namespace app {

using tables::GridColumn;
using tables::GridLayout;

GridLayout StatusQueueGridLayout() {
  namespace f = tables::status_queue;
  return {.columns = {{.field = f::ID, .caption = "ID", .width = 104, .visible = false},
                      {.field = f::MachineName, .caption = "Machine", .width = 150},
                      {.field = f::DomainName, .caption = "DomainName", .width = 110},
                      {.field = f::Status, .caption = "Status", .width = 354, .visible = false},
                      {.field = f::RegKey, .caption = "Scanned from key", .width = 150},
                      {.field = f::RegKeyValue, .caption = "Product key value", .width = 300},
                      {.field = f::RegKeyValueData, .caption = "Product key data", .width = 500}},
          .groups = {{.field = f::Status}},
          .sort = {{.field = f::MachineName}}};
}

GridLayout FailedComputersGridLayout() {
  namespace f = tables::failed_computers;
  return {.columns = {{.field = f::ProviderName, .caption = "Provider", .width = 150},
                      {.field = f::DomainName, .caption = "Domain", .width = 100},
                      {.field = f::MachineName, .caption = "Machine", .width = 120},
                      {.field = f::FailReason, .caption = "Fail Reason", .width = 250},
                      {.field = f::Action, .caption = "Action", .width = 200}}};
}

GridLayout MachineQueueGridLayout() {
  namespace f = queue::service_install;
  return {.columns = {{.field = f::ImageIndex, .caption = "", .width = 30},
                      {.field = f::ProviderName, .caption = "Provider", .width = 150},
                      {.field = f::DomainName, .caption = "Domain", .width = 100},
                      {.field = f::MachineName, .caption = "Machine", .width = 120},
                      {.field = f::OperatingSystem, .caption = "Operating System", .width = 120},
                      {.field = f::Descriptions, .caption = "Connection Status", .width = 200}},
          .sort = {{.field = f::MachineName}}};
}

GridLayout MachineDataGridLayout() {
  GridLayout layout;
  const tables::TableLayout table = discovery::MachineDataLayout();
  for (size_t i = 0; i < table.fields.size(); ++i)
    layout.columns.push_back({.field = i, .caption = table.fields[i].Caption(), .width = 120});
  return layout;
}

std::vector<ListColumn> LiveResultListColumns() { return {{"Domain", 130}, {"Computer", 150}, {"Action", 2000}}; }
std::vector<ListColumn> MultiTaskingListColumns() { return {{"Domain", 130}, {"Computer", 150}, {"Status", 2000}}; }

}  // namespace app
