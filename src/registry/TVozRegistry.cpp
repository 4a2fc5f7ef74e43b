#include "registry/TVozRegistry.h"

#include <algorithm>
#include <cstring>

#include "base/Format.h"
#include "base/LastError.h"
#include "registry/RegistryNames.h"

namespace registry {

using platform::HKey;
using platform::RegData;

TVozRegistry::TVozRegistry(const RegistryContext& context, platform::RegSam access)
    : TRegistry(context.registry(), access), context_(context) {}

TVozRegistry::~TVozRegistry() {
  if (ownsRoot_) CloseRemoteRoot();
}

void TVozRegistry::SetRootKey(HKey root) {
  if (root == RootKey()) return;
  if (ownsRoot_) CloseRemoteRoot();
  TRegistry::SetRootKey(root);
}

bool TVozRegistry::Connect(std::string_view machine) {
  if (IsLocalMachine(context_, machine)) return true;
  HKey remote{};
  const platform::WinError code =
      Noted(registry().ConnectRegistry(machine, RootKey(), remote, context_.callTimeout()));
  if (code != platform::kErrorSuccess) {
    base::RecordError(code);
    return false;
  }
  SetRootKey(remote);
  ownsRoot_ = true;
  return true;
}

void TVozRegistry::CloseRemoteRoot() {
  CloseKey();
  const HKey root = RootKey();
  if (!root || IsRootKey(root)) return;
  registry().CloseKey(root);
  ownsRoot_ = false;
  TRegistry::SetRootKey(HKey{});
}

bool TVozRegistry::ReadBinaryEx(std::string_view name, std::vector<uint8_t>& data, int64_t& size,
                                platform::RegType& type) {
  type = platform::kRegNone;
  data.clear();
  RegData value;
  if (QueryValue(name, value) != platform::kErrorSuccess) {
    size = -1;
    base::RecordErrorText(base::Format(kFailedToGetData, std::string(name).c_str()));
    return false;
  }
  type = value.type;
  size = static_cast<int64_t>(value.bytes.size());
  data = std::move(value.bytes);
  return true;
}

bool TVozRegistry::ReadStringEX(std::string_view name, std::string& text) {
  text.clear();
  RegData value;
  if (QueryValue(name, value) != platform::kErrorSuccess) return false;
  if (value.bytes.empty()) return true;
  const RegDataKind kind = RegDataTypeOf(value.type);
  if (kind != rdString && kind != rdExpandString) {
    base::RecordErrorText(base::Format(kReadStringExError, CurrentPath().c_str(), std::string(name).c_str()));
    return false;
  }
  const auto* bytes = reinterpret_cast<const char*>(value.bytes.data());
  text.assign(bytes, std::find(bytes, bytes + value.bytes.size(), '\0'));
  return true;
}

bool TVozRegistry::ReadIntegerEX(std::string_view name, int32_t& number) {
  RegData value;
  if (QueryValue(name, value) != platform::kErrorSuccess) return false;
  if (RegDataTypeOf(value.type) != rdInteger) {
    base::RecordErrorText(base::Format(kReadIntegerExError, CurrentPath().c_str(), std::string(name).c_str()));
    return false;
  }
  if (value.bytes.size() != sizeof number) {
    base::RecordErrorText(base::Format(kFailedToGetData, std::string(name).c_str()));
    return false;
  }
  std::memcpy(&number, value.bytes.data(), sizeof number);
  return true;
}

platform::WinError TVozRegistry::OpenKeyEx(std::string_view path, bool create,
                                           std::span<const uint8_t> securityDescriptor) {
  return OpenKeyCode(path, create, securityDescriptor);
}

}  // namespace registry
