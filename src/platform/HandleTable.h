#pragma once
// The handles a backend hands out (registry keys, service handles, enumerations, echo
// handles, ...): numbers mapped to what they stand for. The table is split in shards so
// that many threads opening and closing handles rarely meet.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace platform {

template <typename Entry>
class HandleTable {
 public:
  // Handles start above 2^32 so they never look like a predefined registry root.
  uint64_t Add(Entry entry) {
    const uint64_t handle = (uint64_t{1} << 32) + next_.fetch_add(1);
    Shard& shard = ShardOf(handle);
    std::lock_guard lock(shard.mutex);
    shard.entries.emplace(handle, std::move(entry));
    return handle;
  }

  // A copy of the entry, so that no lock is held while the caller works with it.
  std::optional<Entry> Get(uint64_t handle) const {
    const Shard& shard = ShardOf(handle);
    std::lock_guard lock(shard.mutex);
    const auto it = shard.entries.find(handle);
    if (it == shard.entries.end()) return std::nullopt;
    return it->second;
  }

  template <typename Update>
  bool Modify(uint64_t handle, Update update) {
    Shard& shard = ShardOf(handle);
    std::lock_guard lock(shard.mutex);
    const auto it = shard.entries.find(handle);
    if (it == shard.entries.end()) return false;
    update(it->second);
    return true;
  }

  bool Remove(uint64_t handle) {
    Shard& shard = ShardOf(handle);
    std::lock_guard lock(shard.mutex);
    return shard.entries.erase(handle) == 1;
  }

  size_t Size() const {
    size_t size = 0;
    for (const auto& shard : shards_) {
      std::lock_guard lock(shard.mutex);
      size += shard.entries.size();
    }
    return size;
  }

 private:
  struct Shard {
    mutable std::mutex mutex;
    std::unordered_map<uint64_t, Entry> entries;
  };
  Shard& ShardOf(uint64_t handle) { return shards_[handle % shards_.size()]; }
  const Shard& ShardOf(uint64_t handle) const { return shards_[handle % shards_.size()]; }

  std::atomic<uint64_t> next_{1};
  std::array<Shard, 16> shards_;
};

}  // namespace platform
