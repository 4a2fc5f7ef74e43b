#include "discovery/MachineData.h"

#include <cmath>

namespace discovery {

using tables::FieldType;

tables::TableLayout MachineDataLayout() {
  return {kMachineDataTable,
          {{"ID", FieldType::AutoInc, 0, ""},
           {"Node", FieldType::Integer, 0, ""},
           {"DataContentFlag", FieldType::Integer, 0, ""},
           {"ProviderName", FieldType::String, 60, "Provider"},
           {"DomainName", FieldType::String, 60, "Domain"},
           {"MachineName", FieldType::String, 60, "Machine"},
           {"Description", FieldType::String, 80, ""},
           {"IPAddress", FieldType::String, 20, "IP Address"},
           {"TimeOfDay", FieldType::DateTime, 0, "Time Of Day"},
           {"ProductID", FieldType::String, 20, "Product ID"},
           {"OSVersion", FieldType::String, 20, "OS-Version"},
           {"ServicePack", FieldType::String, 20, "Service Pack"},
           {"InstallDate", FieldType::DateTime, 0, "Install Date"},
           {"BuildNumber", FieldType::Integer, 0, "Build Number"},
           {"OSType", FieldType::String, 20, "Type"},
           {"BIOSSerialNumber", FieldType::String, 20, "Computer Serial"},
           {"MonitorType", FieldType::String, 80, "Monitor Type"},
           {"PhysicalMemory", FieldType::Integer, 0, "Physical Memory"},
           {"MACAddress", FieldType::String, 60, ""},
           {"ComputerSystemProductName", FieldType::String, 80, "Computer Product Info"},
           {"Processor", FieldType::String, 40, ""},
           {"CurrentUsers", FieldType::String, 120, "Current Users"},
           {"ScanDate", FieldType::Date, 0, "Scan Date"},
           {"InstalledApps", FieldType::Memo, 0, "Installed Apps"},
           {"LastUpdateDateTime", FieldType::DateTime, 0, ""}},
          0};
}

namespace {

// Empty text and absent values are stored as empty fields.
tables::ValueRef Text(const std::string& text) {
  return text.empty() ? tables::ValueRef(std::nullopt) : tables::ValueRef(text);
}
template <typename T>
tables::ValueRef Opt(const std::optional<T>& value) {
  return value ? tables::ValueRef(*value) : tables::ValueRef(std::nullopt);
}

}  // namespace

int32_t AddMachineRecord(tables::DataTable& table, uint32_t flags, const MachineName& name, const MachineFacts& f,
                         base::DateTime now) {
  const std::string description = f.Description.value_or("");
  return table.Append({{"DataContentFlag", static_cast<int32_t>(flags)},
                       {"ProviderName", name.provider},
                       {"DomainName", name.domain},
                       {"MachineName", name.machine},
                       {"Description", Text(description)},
                       {"IPAddress", Text(f.IPAddress)},
                       {"TimeOfDay", Opt(f.TimeOfDay)},
                       {"ProductID", Text(f.ProductID)},
                       {"OSVersion", Text(f.OSVersion)},
                       {"ServicePack", Text(f.ServicePack)},
                       {"InstallDate", Opt(f.InstallDate)},
                       {"BuildNumber", Opt(f.BuildNumber)},
                       {"OSType", Text(f.OSType)},
                       {"BIOSSerialNumber", Text(f.BIOSSerialNumber)},
                       {"MonitorType", Text(f.MonitorType)},
                       {"PhysicalMemory", Opt(f.PhysicalMemory)},
                       {"MACAddress", Text(f.MACAddress)},
                       {"ComputerSystemProductName", Text(f.ComputerSystemProductName)},
                       {"Processor", Text(f.Processor)},
                       {"CurrentUsers", Text(f.CurrentUsers)},
                       {"ScanDate", Opt(f.ScanDate)},
                       {"InstalledApps", Text(f.InstalledApps)},
                       {"LastUpdateDateTime", now}});
}

bool UpdateMachineRecord(tables::DataTable& table, int32_t id, uint32_t flags, const MachineFacts& f,
                         base::DateTime now) {
  std::optional<tables::Record> record = table.EditRecord(id);
  if (!record) return false;
  auto set = [&](MachineField field, const tables::ValueRef& value) { record->Set(field, tables::Value(value)); };
  set(mfDataContentFlag, static_cast<int32_t>(flags));
  if (f.Description) set(mfDescription, Text(*f.Description));
  set(mfIPAddress, Text(f.IPAddress));
  set(mfTimeOfDay, Opt(f.TimeOfDay));
  set(mfProductID, Text(f.ProductID));
  set(mfOSVersion, Text(f.OSVersion));
  set(mfServicePack, Text(f.ServicePack));
  set(mfInstallDate, Opt(f.InstallDate));
  set(mfBuildNumber, Opt(f.BuildNumber));
  set(mfOSType, Text(f.OSType));
  set(mfBIOSSerialNumber, Text(f.BIOSSerialNumber));
  set(mfMonitorType, Text(f.MonitorType));
  set(mfPhysicalMemory, Opt(f.PhysicalMemory));
  set(mfMACAddress, Text(f.MACAddress));
  set(mfComputerSystemProductName, Text(f.ComputerSystemProductName));
  set(mfProcessor, Text(f.Processor));
  set(mfCurrentUsers, Text(f.CurrentUsers));
  set(mfScanDate, Opt(f.ScanDate));
  set(mfInstalledApps, Text(f.InstalledApps));
  set(mfLastUpdateDateTime, now);
  table.Post(*record);
  return true;
}

tables::Row FindMachine(const tables::DataTable& table, const MachineName& name) {
  return table.Locate(
      {{"ProviderName", name.provider}, {"DomainName", name.domain}, {"MachineName", name.machine}});
}

base::DateTime DayOf(base::DateTime moment) { return {std::floor(moment.days)}; }

}  // namespace discovery
