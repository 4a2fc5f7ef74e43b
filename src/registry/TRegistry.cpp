#include "registry/TRegistry.h"

#include <algorithm>
#include <cstring>

#include "base/Format.h"

namespace registry {

using platform::HKey;
using platform::RegData;
using platform::RegSam;
using platform::WinError;

namespace {

// The access rights OpenKeyReadOnly falls back on, strongest first.
constexpr RegSam kReadOnlyAccess[] = {
    platform::kKeyRead,
    platform::kReadControl | platform::kKeyEnumerateSubKeys | platform::kKeyQueryValue,
    platform::kKeyQueryValue,
};
constexpr RegSam kWow64Bits = platform::kKeyWow64_64Key | platform::kKeyWow64_32Key;

[[noreturn]] void Throw(const char* format, std::string_view name) {
  throw ERegistryException(base::Format(format, std::string(name).c_str()));
}

}  // namespace

TRegistry::TRegistry(platform::Registry& registry, RegSam access) : registry_(registry), access_(access) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKey root) {
  if (root_ == root) return;
  root_ = root;
  CloseKey();
}

TRegistry::Target TRegistry::Resolve(std::string_view path) const {
  const bool relative = path.empty() || path.front() != '\\';
  if (!relative) path.remove_prefix(1);
  return {relative && current_ ? current_ : root_, path, relative};
}

WinError TRegistry::OpenKeyCode(std::string_view path, bool create, std::span<const uint8_t> securityDescriptor) {
  const Target target = Resolve(path);
  HKey key{};
  const WinError code = Noted(create && !target.subKey.empty()
                                  ? registry_.CreateKey(target.parent, target.subKey, access_, securityDescriptor, key)
                                  : registry_.OpenKey(target.parent, target.subKey, access_, key));
  if (code != platform::kErrorSuccess) return code;
  std::string newPath(target.subKey);
  if (target.relative && current_) newPath = currentPath_ + "\\" + newPath;
  ChangeKey(key, std::move(newPath));
  return code;
}

bool TRegistry::OpenKey(std::string_view path, bool canCreate) {
  return OpenKeyCode(path, canCreate, {}) == platform::kErrorSuccess;
}

bool TRegistry::OpenKeyReadOnly(std::string_view path) { return OpenKeyReadOnlyCode(path) == platform::kErrorSuccess; }

WinError TRegistry::OpenKeyReadOnlyCode(std::string_view path) {
  const RegSam view = access_ & kWow64Bits;
  const RegSam original = access_;
  bool triedWithoutView = view == 0;
  WinError first = platform::kErrorSuccess;
  for (const RegSam access : kReadOnlyAccess) {
    access_ = access | view;
    WinError code = OpenKeyCode(path, false, {});
    if (code == platform::kErrorAccessDenied && !triedWithoutView) {
      triedWithoutView = true;
      access_ = access;
      if (OpenKeyCode(path, false, {}) == platform::kErrorSuccess) return platform::kErrorSuccess;
      access_ = access | view;
    }
    if (code == platform::kErrorSuccess) return code;
    if (first == platform::kErrorSuccess) first = code;
    if (platform::SaysMachineIsGone(code)) break;  // weaker rights will not bring it back
  }
  access_ = original;
  return first;
}

void TRegistry::CloseKey() {
  if (current_) registry_.CloseKey(current_);
  current_ = HKey{};
  currentPath_.clear();
}

WinError TRegistry::Noted(WinError code) {
  if (platform::SaysMachineIsGone(code)) gone_ = code;
  return code;
}

void TRegistry::ChangeKey(HKey key, std::string path) {
  CloseKey();
  current_ = key;
  currentPath_ = std::move(path);
}

bool TRegistry::KeyExists(std::string_view path) {
  const Target target = Resolve(path);
  HKey key{};
  const RegSam access =
      platform::kReadControl | platform::kKeyQueryValue | platform::kKeyEnumerateSubKeys | (access_ & kWow64Bits);
  if (Noted(registry_.OpenKey(target.parent, target.subKey, access, key)) != platform::kErrorSuccess) return false;
  registry_.CloseKey(key);
  return true;
}

WinError TRegistry::QueryValue(std::string_view name, RegData& data) {
  if (!current_) return platform::kErrorInvalidHandle;
  return Noted(registry_.QueryValue(current_, name, data));
}

bool TRegistry::GetDataInfo(std::string_view name, TRegDataInfo& info) {
  RegData data;
  if (QueryValue(name, data) != platform::kErrorSuccess) {
    info = TRegDataInfo{};
    return false;
  }
  info.type = data.type;
  info.kind = RegDataTypeOf(data.type);
  info.size = static_cast<int64_t>(data.bytes.size());
  return true;
}

bool TRegistry::ValueExists(std::string_view name) {
  TRegDataInfo info;
  return GetDataInfo(name, info);
}

int64_t TRegistry::GetDataSize(std::string_view name) {
  TRegDataInfo info;
  return GetDataInfo(name, info) ? info.size : -1;
}

RegDataKind TRegistry::GetDataType(std::string_view name) {
  TRegDataInfo info;
  GetDataInfo(name, info);
  return info.kind;
}

RegData TRegistry::GetData(std::string_view name) {
  RegData data;
  if (QueryValue(name, data) != platform::kErrorSuccess) Throw(kFailedToGetData, name);
  return data;
}

std::string TRegistry::ReadString(std::string_view name) {
  RegData data;
  if (QueryValue(name, data) != platform::kErrorSuccess || data.bytes.empty()) return {};
  const RegDataKind kind = RegDataTypeOf(data.type);
  if (kind != rdString && kind != rdExpandString) Throw(kInvalidDataType, name);
  const auto* bytes = reinterpret_cast<const char*>(data.bytes.data());
  return std::string(bytes, std::find(bytes, bytes + data.bytes.size(), '\0'));
}

int32_t TRegistry::ReadInteger(std::string_view name) {
  const RegData data = GetData(name);
  if (data.bytes.size() != sizeof(int32_t)) Throw(kFailedToGetData, name);
  if (RegDataTypeOf(data.type) != rdInteger) Throw(kInvalidDataType, name);
  int32_t number = 0;
  std::memcpy(&number, data.bytes.data(), sizeof number);
  return number;
}

int64_t TRegistry::ReadBinaryData(std::string_view name, std::span<uint8_t> buffer) {
  RegData data;
  if (QueryValue(name, data) != platform::kErrorSuccess) return 0;
  const RegDataKind kind = RegDataTypeOf(data.type);
  if ((kind != rdBinary && kind != rdUnknown) || data.bytes.size() > buffer.size()) Throw(kInvalidDataType, name);
  std::copy(data.bytes.begin(), data.bytes.end(), buffer.begin());
  return static_cast<int64_t>(data.bytes.size());
}

std::vector<std::string> TRegistry::GetKeyNames() {
  std::vector<std::string> names;
  if (!current_) return names;
  std::string name;
  for (uint32_t index = 0; Noted(registry_.EnumKey(current_, index, name)) == platform::kErrorSuccess; ++index)
    names.push_back(name);
  return names;
}

bool TRegistry::GetKeyInfo(TRegKeyInfo& info) {
  info = TRegKeyInfo{};
  platform::RegKeyInfo raw;
  if (!current_ || Noted(registry_.QueryInfoKey(current_, raw)) != platform::kErrorSuccess) return false;
  info.numSubKeys = raw.subKeys;
  info.maxSubKeyLen = raw.maxSubKeyLen;
  info.numValues = raw.values;
  info.maxValueLen = raw.maxValueNameLen;
  info.maxDataLen = raw.maxValueLen;
  return true;
}

bool TRegistry::HasSubKeys() {
  TRegKeyInfo info;
  return GetKeyInfo(info) && info.numSubKeys > 0;
}

}  // namespace registry
