#include "platform/MemoryRegistry.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/RegName.h"

namespace platform {

namespace {

struct StoreLock {
  std::shared_mutex mutex;
};

class MemoryKey final : public RegistryKey {
 public:
  explicit MemoryKey(std::shared_ptr<StoreLock> lock) : lock_(std::move(lock)) {}

  // Frees the subtree without recursing: each key whose last holder this is hands its
  // children to the list before it goes.
  ~MemoryKey() override {
    std::vector<std::shared_ptr<MemoryKey>> pending;
    for (auto& child : children_) pending.push_back(std::move(child.key));
    children_.clear();
    while (!pending.empty()) {
      auto key = std::move(pending.back());
      pending.pop_back();
      if (key.use_count() != 1) continue;
      for (auto& child : key->children_) pending.push_back(std::move(child.key));
      key->children_.clear();
    }
  }
  MemoryKey(const MemoryKey&) = delete;
  MemoryKey& operator=(const MemoryKey&) = delete;

  WinError OpenSubKey(std::string_view name, RegKey& out) override {
    return Read([&] {
      const auto it = FindChild(RegNameFold(name));
      if (it == children_.end()) return kErrorFileNotFound;
      out = it->key;
      return kErrorSuccess;
    }, [&](RegistryKey& mounted) { return mounted.OpenSubKey(name, out); });
  }

  WinError CreateSubKey(std::string_view name, RegKey& out, bool& created) override {
    if (name.empty() || name.find('\\') != std::string_view::npos) return kErrorBadPathname;
    return Write([&] {
      auto fold = RegNameFold(name);
      const auto it = std::lower_bound(children_.begin(), children_.end(), fold,
                                       [](const Child& child, const std::string& key) { return child.fold < key; });
      created = it == children_.end() || it->fold != fold;
      if (created) {
        auto key = std::make_shared<MemoryKey>(lock_);
        out = key;
        children_.insert(it, Child{std::move(fold), std::string(name), std::move(key)});
      } else {
        out = it->key;
      }
      return kErrorSuccess;
    }, [&](RegistryKey& mounted) { return mounted.CreateSubKey(name, out, created); });
  }

  WinError DeleteSubKey(std::string_view name) override {
    return Write([&] {
      const auto it = FindChild(RegNameFold(name));
      if (it == children_.end()) return kErrorFileNotFound;
      MemoryKey& child = *it->key;
      if (child.mount_ || !child.children_.empty()) return kErrorAccessDenied;
      child.MarkDeleted();
      children_.erase(it);
      return kErrorSuccess;
    }, [&](RegistryKey& mounted) { return mounted.DeleteSubKey(name); });
  }

  WinError EnumSubKey(uint32_t index, std::string& name) override {
    return Read([&] {
      if (index >= children_.size()) return kErrorNoMoreItems;
      name = children_[index].name;
      return kErrorSuccess;
    }, [&](RegistryKey& mounted) { return mounted.EnumSubKey(index, name); });
  }

  WinError EnumValue(uint32_t index, RegValue& value) override {
    return Read([&] {
      if (index >= values_.size()) return kErrorNoMoreItems;
      value = values_[index].value;
      return kErrorSuccess;
    }, [&](RegistryKey& mounted) { return mounted.EnumValue(index, value); });
  }

  WinError QueryInfo(RegKeyInfo& info) override {
    return Read([&] {
      info = RegKeyInfo{};
      info.subKeys = static_cast<uint32_t>(children_.size());
      info.values = static_cast<uint32_t>(values_.size());
      for (const auto& child : children_) info.maxSubKeyLen = std::max(info.maxSubKeyLen, static_cast<uint32_t>(child.name.size()));
      for (const auto& entry : values_) {
        info.maxValueNameLen = std::max(info.maxValueNameLen, static_cast<uint32_t>(entry.value.name.size()));
        info.maxValueLen = std::max(info.maxValueLen, static_cast<uint32_t>(entry.value.data.bytes.size()));
      }
      return kErrorSuccess;
    }, [&](RegistryKey& mounted) { return mounted.QueryInfo(info); });
  }

  WinError QueryValue(std::string_view name, RegValue& value) override {
    return Read([&] {
      const auto it = FindValue(RegNameFold(name));
      if (it == values_.end()) return kErrorFileNotFound;
      value = it->value;
      return kErrorSuccess;
    }, [&](RegistryKey& mounted) { return mounted.QueryValue(name, value); });
  }

  WinError SetValue(const RegValue& value) override {
    return Write([&] {
      auto fold = RegNameFold(value.name);
      const auto it = FindValue(fold);
      if (it != values_.end()) {
        it->value.data = value.data;  // the name keeps the case it was first written with
      } else {
        valueIndex_.emplace(fold, values_.size());
        values_.push_back(ValueEntry{std::move(fold), value});
      }
      return kErrorSuccess;
    }, [&](RegistryKey& mounted) { return mounted.SetValue(value); });
  }

  WinError DeleteValue(std::string_view name) override {
    return Write([&] {
      const auto it = FindValue(RegNameFold(name));
      if (it == values_.end()) return kErrorFileNotFound;
      values_.erase(it);
      IndexValues();
      return kErrorSuccess;
    }, [&](RegistryKey& mounted) { return mounted.DeleteValue(name); });
  }

  // Replaces the key's contents with a mounted key. False when the key is gone.
  bool MountHere(RegKey mounted) {
    std::unique_lock guard(lock_->mutex);
    if (deleted_) return false;
    for (auto& child : children_) child.key->MarkDeleted();
    children_.clear();
    values_.clear();
    valueIndex_.clear();
    mount_ = std::move(mounted);
    return true;
  }

  bool SameStore(const MemoryKey& other) const { return lock_ == other.lock_; }

 private:
  struct Child {
    std::string fold;
    std::string name;
    std::shared_ptr<MemoryKey> key;
  };
  struct ValueEntry {
    std::string fold;
    RegValue value;
  };

  // Runs `local` under the store's shared lock, or `forward` on the mounted key (outside
  // this store's lock: the other store guards itself).
  template <typename Local, typename Forward>
  WinError Read(Local local, Forward forward) {
    RegKey mounted;
    {
      std::shared_lock guard(lock_->mutex);
      if (deleted_) return kErrorKeyDeleted;
      if (!mount_) return local();
      mounted = mount_;
    }
    return forward(*mounted);
  }

  template <typename Local, typename Forward>
  WinError Write(Local local, Forward forward) {
    RegKey mounted;
    {
      std::unique_lock guard(lock_->mutex);
      if (deleted_) return kErrorKeyDeleted;
      if (!mount_) return local();
      mounted = mount_;
    }
    return forward(*mounted);
  }

  std::vector<Child>::iterator FindChild(const std::string& fold) {
    const auto it = std::lower_bound(children_.begin(), children_.end(), fold,
                                     [](const Child& child, const std::string& key) { return child.fold < key; });
    return (it != children_.end() && it->fold == fold) ? it : children_.end();
  }

  // By the index, so that filling a key with many values stays linear.
  std::vector<ValueEntry>::iterator FindValue(const std::string& fold) {
    const auto it = valueIndex_.find(fold);
    return it == valueIndex_.end() ? values_.end() : values_.begin() + static_cast<std::ptrdiff_t>(it->second);
  }

  void IndexValues() {
    valueIndex_.clear();
    for (size_t i = 0; i < values_.size(); ++i) valueIndex_.emplace(values_[i].fold, i);
  }

  // Called with the store's lock held for writing. Marks the whole subtree with a stack of
  // its own: a tree may be deeper than the thread's stack.
  void MarkDeleted() {
    std::vector<MemoryKey*> pending{this};
    while (!pending.empty()) {
      MemoryKey* key = pending.back();
      pending.pop_back();
      key->deleted_ = true;
      for (auto& child : key->children_) pending.push_back(child.key.get());
      key->values_.clear();
      key->valueIndex_.clear();
      key->mount_.reset();
    }
    // The children go once all are marked; the destructor frees them without recursing.
    children_.clear();
  }

  std::shared_ptr<StoreLock> lock_;
  // Guarded by lock_->mutex:
  std::vector<Child> children_;  // sorted by fold
  std::vector<ValueEntry> values_;
  std::unordered_map<std::string, size_t> valueIndex_;  // folded name -> position in values_
  RegKey mount_;
  bool deleted_ = false;
};

}  // namespace

MemoryRegistry::MemoryRegistry() : root_(std::make_shared<MemoryKey>(std::make_shared<StoreLock>())) {}

WinError MemoryRegistry::Mount(std::string_view path, RegKey mounted) {
  if (!mounted) return kErrorInvalidHandle;
  RegKey key;
  if (const auto error = CreateKey(root_, path, key)) return error;
  auto* point = dynamic_cast<MemoryKey*>(key.get());
  const auto& top = static_cast<const MemoryKey&>(*root_);
  // The mount point must lie in this store (not inside another mount), and a key of this
  // store mounted in itself would make a loop.
  if (point == nullptr || point == &top || !point->SameStore(top)) return kErrorInvalidParameter;
  if (const auto* inner = dynamic_cast<const MemoryKey*>(mounted.get()); inner && inner->SameStore(top)) {
    return kErrorInvalidParameter;
  }
  return point->MountHere(std::move(mounted)) ? kErrorSuccess : kErrorKeyDeleted;
}

}  // namespace platform
