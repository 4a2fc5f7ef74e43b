#include "platform/lab/LabNetConnections.h"

namespace platform::lab {
namespace {

constexpr std::string_view kIpcShare = "IPC$";

// "\\MACHINE\SHARE\rest" -> "SHARE"; empty for "\\MACHINE".
std::string_view ShareOf(std::string_view unc) {
  while (!unc.empty() && unc.front() == '\\') unc.remove_prefix(1);
  const size_t slash = unc.find('\\');
  if (slash == std::string_view::npos) return {};
  unc.remove_prefix(slash + 1);
  return unc.substr(0, unc.find('\\'));
}

bool HasShare(const LabWorld::Machine& machine, std::string_view share) {
  for (const auto& s : machine.traits().shares) {
    if (SameName(s, share)) return true;
  }
  return false;
}

}  // namespace

WinError LabNetConnections::AddConnection(std::string_view remoteName, const std::optional<std::string>& user,
                                          const std::optional<std::string>& password, uint32_t /*flags*/,
                                          CallTimeout timeout) {
  if (!remoteName.starts_with("\\\\") || ServerOf(remoteName).empty()) return kErrorBadNetName;
  LabWorld::Machine* machine = world_->Find(remoteName);
  if (machine == nullptr) return kErrorBadNetPath;
  if (const WinError error = world_->Delay(*machine, timeout)) return error;
  if (const WinError error = LabWorld::Fault(*machine, LabCall::kNetConnect)) return error;
  const std::string_view share = ShareOf(remoteName);
  if (!share.empty() && !SameName(share, kIpcShare) && !HasShare(*machine, share)) return kErrorBadNetName;
  std::string_view name = remoteName;
  while (name.ends_with('\\')) name.remove_suffix(1);
  return world_->AddConnection(*machine, name, user, password);
}

WinError LabNetConnections::CancelConnection(std::string_view name, bool /*force: the lab has no open files*/) {
  while (name.ends_with('\\')) name.remove_suffix(1);
  return world_->CancelConnection(name);
}

WinError LabNetConnections::ShareExists(std::string_view uncPath, CallTimeout timeout) {
  if (!uncPath.starts_with("\\\\")) return kErrorBadNetName;
  const std::string_view share = ShareOf(uncPath);
  LabWorld::Machine* machine = world_->Find(uncPath);
  if (machine == nullptr) return kErrorBadNetPath;
  if (const WinError error = world_->Delay(*machine, timeout)) return error;
  if (const WinError error = LabWorld::Fault(*machine, LabCall::kShare)) return error;
  if (share.empty() || !HasShare(*machine, share)) return kErrorBadNetName;
  if (!world_->HasAccess(*machine)) return kErrorAccessDenied;
  return kErrorSuccess;
}

}  // namespace platform::lab
