#include "tables/ResultTables.h"

namespace tables {

TableLayout StatusQueueLayout() {
  return {"tbStatusQueue",
          {
              {"ID", FieldType::AutoInc, 0, "ID"},
              {"MachineName", FieldType::String, 80, "Machine Name"},
              {"DomainName", FieldType::String, 255, "DomainName"},
              {"Status", FieldType::String, 80, "Status"},
              {"RegKey", FieldType::String, 500, "RegKey"},
              {"RegKeyValue", FieldType::String, 255, "RegKeyValue"},
              {"RegKeyValueData", FieldType::String, 500, "RegKeyValueData"},
          }};
}

TableLayout FailedComputersLayout() {
  return {"tbFailedComputers",
          {
              {"ID", FieldType::AutoInc, 0, "ID"},
              {"ProviderName", FieldType::String, 60, "Provider"},
              {"DomainName", FieldType::String, 60, "Domain"},
              {"MachineName", FieldType::String, 60, "Machine"},
              {"FailReason", FieldType::String, 255, "FailReason"},
              {"Action", FieldType::String, 50, "Action"},
          }};
}

}  // namespace tables
