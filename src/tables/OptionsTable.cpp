#include "tables/OptionsTable.h"

#include "tables/DataTable.h"

namespace tables {

TableLayout OptionsLayout() {
  // The field order gives the bits: the first field is bit 1.
  return {"tbOptions",
          {
              {"dcDescription", FieldType::Boolean, 0, "Description"},
              {"dcIPAddress", FieldType::Boolean, 0, "IP Address"},
              {"dcTimeOfDay", FieldType::Boolean, 0, "Time Of Day"},
              {"dcProductID", FieldType::Boolean, 0, "Produc tID"},
              {"dcOSVersion", FieldType::Boolean, 0, "OS Version"},
              {"dcServicePack", FieldType::Boolean, 0, "Service Pack"},
              {"dcInstallDate", FieldType::Boolean, 0, "Install Date"},
              {"dcBuildNumber", FieldType::Boolean, 0, "Build Number"},
              {"dcMACAddress", FieldType::Boolean, 0, "MAC Address"},
              {"dcOSType", FieldType::Boolean, 0, "OS Type"},
              {"dcBIOSSerialNumber", FieldType::Boolean, 0, "BIOS Serial Number"},
              {"dcMonitorType", FieldType::Boolean, 0, "Monitor Type"},
              {"dcPhysicalMemory", FieldType::Boolean, 0, "Physical Memory"},
              {"dcComputerSystemProductName", FieldType::Boolean, 0, "System Product Name"},
              {"dcProcessor", FieldType::Boolean, 0, "Processor"},
              {"dcCurrentUsers", FieldType::Boolean, 0, "Current Users"},
              {"dcInstalledApps", FieldType::Boolean, 0, "Installed Apps"},
              {"dcUseWMI", FieldType::Boolean, 0, "Use WMI"},
          }};
}

uint32_t DataCollectionOptions(const DataTable& options) {
  uint32_t bits = 0x1;
  const Row row = options.First();
  const TableLayout layout = OptionsLayout();
  for (size_t bit = 1; bit <= layout.fields.size(); ++bit) {
    const auto index = options.FindField(layout.fields[bit - 1].name);
    if (index && row.Bool(*index)) bits |= 1u << bit;
  }
  return bits;
}

}  // namespace tables
