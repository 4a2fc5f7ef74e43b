#include "platform/RegistryStore.h"

#include <vector>

namespace platform {

namespace {

// Splits a key path into its components; false for empty components other than a
// trailing backslash.
bool SplitPath(std::string_view path, std::vector<std::string_view>& parts) {
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return true;
  size_t start = 0;
  while (true) {
    const size_t end = path.find('\\', start);
    const auto part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty()) return false;
    parts.push_back(part);
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

// Opens the parent of the path's last component; `last` receives that component.
WinError OpenParent(const RegKey& base, std::string_view path, RegKey& parent, std::string_view& last) {
  std::vector<std::string_view> parts;
  if (!SplitPath(path, parts)) return kErrorBadPathname;
  if (parts.empty()) return kErrorInvalidParameter;  // the key itself is not its own subkey
  last = parts.back();
  parent = base;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    RegKey next;
    if (const auto error = parent->OpenSubKey(parts[i], next)) return error;
    parent = std::move(next);
  }
  return kErrorSuccess;
}

}  // namespace

WinError RegistryKey::EnumValueName(uint32_t index, std::string& name) {
  RegValue value;
  const WinError error = EnumValue(index, value);
  if (error == kErrorSuccess) name = std::move(value.name);
  return error;
}

WinError OpenKey(const RegKey& base, std::string_view path, RegKey& out) {
  if (!base) return kErrorInvalidHandle;
  if (!path.empty() && path.find('\\') == std::string_view::npos) return base->OpenSubKey(path, out);  // the walks' case
  std::vector<std::string_view> parts;
  if (!SplitPath(path, parts)) return kErrorBadPathname;
  RegKey key = base;
  for (const auto part : parts) {
    RegKey next;
    if (const auto error = key->OpenSubKey(part, next)) return error;
    key = std::move(next);
  }
  out = std::move(key);
  return kErrorSuccess;
}

WinError CreateKey(const RegKey& base, std::string_view path, RegKey& out, bool& created) {
  if (!base) return kErrorInvalidHandle;
  std::vector<std::string_view> parts;
  if (!SplitPath(path, parts)) return kErrorBadPathname;
  RegKey key = base;
  created = false;
  for (const auto part : parts) {
    RegKey next;
    if (const auto error = key->CreateSubKey(part, next, created)) return error;
    key = std::move(next);
  }
  out = std::move(key);
  return kErrorSuccess;
}

WinError CreateKey(const RegKey& base, std::string_view path, RegKey& out) {
  bool created = false;
  return CreateKey(base, path, out, created);
}

WinError DeleteKey(const RegKey& base, std::string_view path) {
  if (!base) return kErrorInvalidHandle;
  RegKey parent;
  std::string_view last;
  if (const auto error = OpenParent(base, path, parent, last)) return error;
  return parent->DeleteSubKey(last);
}

WinError DeleteTree(const RegKey& base, std::string_view path) {
  if (!base) return kErrorInvalidHandle;
  RegKey parent;
  std::string_view last;
  if (const auto error = OpenParent(base, path, parent, last)) return error;
  RegKey key;
  if (const auto error = parent->OpenSubKey(last, key)) return error;
  // Deletes leaves first with a stack of its own; each deletion shifts the next subkey to
  // index 0.
  std::vector<RegKey> stack{key};
  std::string name;
  while (!stack.empty()) {
    const RegKey current = stack.back();
    const auto error = current->EnumSubKey(0, name);
    if (error == kErrorNoMoreItems) {
      stack.pop_back();
      continue;
    }
    if (error) return error;
    RegKey child;
    if (const auto failed = current->OpenSubKey(name, child)) return failed;
    RegKeyInfo info;
    if (const auto failed = child->QueryInfo(info)) return failed;
    if (info.subKeys == 0) {
      if (const auto failed = current->DeleteSubKey(name)) return failed;
      continue;
    }
    if (stack.size() > kMaxKeyDepth) return kErrorBadDb;
    stack.push_back(std::move(child));
  }
  return parent->DeleteSubKey(last);
}

std::string FullKeyPath(std::string_view path) {
  const auto split = path.find('\\');
  const HKey root = PredefinedKeyFromName(path.substr(0, split));
  if (!root) return {};
  return std::string(PredefinedKeyName(root)) + std::string(split == std::string_view::npos ? "" : path.substr(split));
}

WinError CopyTree(const RegKey& from, const RegKey& to) {
  if (!from || !to) return kErrorInvalidHandle;
  // Depth first with a stack of its own: a pair's values are copied when it is pushed.
  struct Level {
    RegKey from, to;
    uint32_t next = 0;
  };
  const auto copyValues = [](const RegKey& source, const RegKey& target) {
    RegValue value;
    for (uint32_t i = 0;; ++i) {
      const auto error = source->EnumValue(i, value);
      if (error == kErrorNoMoreItems) return kErrorSuccess;
      if (error) return error;
      if (const auto failed = target->SetValue(value)) return failed;
    }
  };
  if (const auto error = copyValues(from, to)) return error;
  std::vector<Level> stack{Level{from, to}};
  std::string name;
  while (!stack.empty()) {
    Level& level = stack.back();
    auto error = level.from->EnumSubKey(level.next++, name);
    if (error == kErrorNoMoreItems) {
      stack.pop_back();
      continue;
    }
    RegKey source;
    RegKey target;
    bool created = false;
    if (!error) error = level.from->OpenSubKey(name, source);
    if (!error) error = level.to->CreateSubKey(name, target, created);
    if (!error) error = copyValues(source, target);
    if (!error && stack.size() >= kMaxKeyDepth) error = kErrorBadDb;
    if (error) return error;
    stack.push_back(Level{std::move(source), std::move(target)});
  }
  return kErrorSuccess;
}

}  // namespace platform
