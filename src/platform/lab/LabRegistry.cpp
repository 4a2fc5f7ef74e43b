#include "platform/lab/LabRegistry.h"

namespace platform::lab {
namespace {

LabCall LabCallOf(RegistryMachine::Call call) {
  switch (call) {
    case RegistryMachine::Call::kOpen:
      return LabCall::kRegistryOpen;
    case RegistryMachine::Call::kEnum:
      return LabCall::kRegistryEnum;
    case RegistryMachine::Call::kQuery:
      return LabCall::kRegistryQuery;
    case RegistryMachine::Call::kWrite:
      break;
  }
  return LabCall::kRegistryWrite;
}

// A lab machine's registry: the store it shares until its first write gives it a copy of
// its own, reached after the machine's latency and faults.
class LabMachineRegistry final : public RegistryMachine {
 public:
  LabMachineRegistry(std::shared_ptr<const LabWorld> world, LabWorld::Machine& machine)
      : world_(std::move(world)), machine_(machine) {}

  RegKey Top(uint64_t& generation) override {
    uint32_t current = 0;
    RegKey top = world_->RegistryRoot(machine_, current);
    generation = current;
    return top;
  }
  uint64_t Generation() override { return LabWorld::RegistryGeneration(machine_); }
  WinError Change(const std::function<WinError(const RegKey& top)>& change, uint64_t& generation) override {
    uint32_t current = 0;
    const RegKey top = world_->WritableRegistryRoot(machine_, current);
    generation = current;
    return change(top);
  }
  WinError Reach(Call call, CallTimeout timeout) override {
    if (const WinError error = world_->Delay(machine_, timeout)) return error;
    return LabWorld::Fault(machine_, LabCallOf(call));
  }

 private:
  const std::shared_ptr<const LabWorld> world_;
  LabWorld::Machine& machine_;
};

}  // namespace

LabRegistry::LabRegistry(std::shared_ptr<LabWorld> world)
    : StoreRegistry(std::make_shared<LabMachineRegistry>(world, world->LocalMachine()), world->model().local.computer),
      world_(std::move(world)) {}

bool LabRegistry::IsLocal(std::string_view machine) const {
  const LabWorld::Machine* found = world_->FindSystem(machine);
  return found != nullptr && found->local;
}

std::string LabRegistry::RootPath(HKey root) const {
  if (root == kHkeyCurrentUser) return world_->CurrentUserPath();
  if (root == kHkeyClassesRoot) return "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes";
  if (root == kHkeyCurrentConfig) return "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current";
  return StoreRegistry::RootPath(root);
}

WinError LabRegistry::ConnectMachine(std::string_view name, CallTimeout timeout,
                                     std::shared_ptr<RegistryMachine>& remote) {
  LabWorld::Machine* machine = world_->FindSystem(name);
  if (machine == nullptr) return kErrorBadNetPath;
  if (const WinError error = world_->Delay(*machine, timeout)) return error;
  if (const WinError error = LabWorld::Fault(*machine, LabCall::kRegistryConnect)) return error;
  const RegistryAccess access = machine->traits().access;
  if (access == RegistryAccess::kUnreachable || world_->RemoteRegistryStopped(*machine)) return kErrorBadNetPath;
  if (access == RegistryAccess::kDenied || !world_->HasAccess(*machine)) return kErrorAccessDenied;
  remote = std::make_shared<LabMachineRegistry>(world_, *machine);
  return kErrorSuccess;
}

}  // namespace platform::lab
