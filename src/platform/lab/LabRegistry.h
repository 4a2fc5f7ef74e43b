#pragma once
// The lab's registry calls: the registry core over each machine's store (its .reg files
// and hives), behind the connection gates (registry.access, a stopped RemoteRegistry
// service, a demanded credential), the machine's faults and its latency.
#include <memory>

#include "platform/StoreRegistry.h"
#include "platform/lab/LabWorld.h"

namespace platform::lab {

class LabRegistry final : public StoreRegistry {
 public:
  explicit LabRegistry(std::shared_ptr<LabWorld> world);

 private:
  // By name or address; "." and an empty name are the local computer too.
  bool IsLocal(std::string_view machine) const override;
  // HKEY_CURRENT_USER is the hive of local.user; HKEY_CLASSES_ROOT and
  // HKEY_CURRENT_CONFIG are the keys below HKEY_LOCAL_MACHINE that Windows shows there.
  std::string RootPath(HKey root) const override;
  WinError ConnectMachine(std::string_view machine, CallTimeout timeout,
                          std::shared_ptr<RegistryMachine>& remote) override;

  std::shared_ptr<LabWorld> world_;
};

}  // namespace platform::lab
