#include "platform/hive/HiveRegistry.h"

#include <hivex.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/RegName.h"

namespace platform {

namespace {

// hivex hands out memory from malloc.
template <typename T>
struct MallocDeleter {
  void operator()(T* p) const { std::free(p); }
};
template <typename T>
using Malloced = std::unique_ptr<T, MallocDeleter<T>>;

// hive_type is an enum of the types Windows names, but a hive holds any 32-bit number:
// keep type numbers in integer storage only.
static_assert(sizeof(hive_type) == sizeof(uint32_t));
hive_type* TypeStorage(uint32_t& type) { return reinterpret_cast<hive_type*>(&type); }

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c; }

// Compares a name with an already folded name in folded order, folding only the one name
// (and only when it is not ASCII).
int CompareWithFold(std::string_view name, std::string_view fold) {
  if (!IsAscii(name)) return std::string_view(RegNameFold(name)).compare(fold);
  const size_t common = std::min(name.size(), fold.size());
  for (size_t i = 0; i < common; ++i) {
    const auto a = static_cast<unsigned char>(AsciiUpper(name[i]));
    const auto b = static_cast<unsigned char>(fold[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  return name.size() == fold.size() ? 0 : (name.size() < fold.size() ? -1 : 1);
}

// Where a name starts in its record: hivex's "struct length" of a key or value is this
// plus the name's length as stored.
constexpr size_t kKeyNameOffset = 0x50;
constexpr size_t kValueNameOffset = 0x18;

// A name hivex returns, taken by its length so that a NUL inside it is kept; nullopt when
// the hive's bytes do not give a name. hivex's length call converts the name a second
// time, so it is asked only when the text is not plainly the whole name: an ASCII text as
// long as the stored name (one byte a character) holds no NUL.
template <typename Handle>
std::optional<std::string> ReadName(hive_h* hive, Handle item, char* (*name)(hive_h*, Handle),
                                    size_t (*length)(hive_h*, Handle), size_t (*record)(hive_h*, Handle),
                                    size_t nameOffset) {
  const Malloced<char> text(name(hive, item));
  if (!text) return std::nullopt;
  const std::string_view shown(text.get());
  if (IsAscii(shown) && record(hive, item) == nameOffset + shown.size()) return std::string(shown);
  return std::string(text.get(), length(hive, item));
}

std::optional<std::string> KeyName(hive_h* hive, hive_node_h node) {
  return ReadName(hive, node, hivex_node_name, hivex_node_name_len, hivex_node_struct_length, kKeyNameOffset);
}

std::optional<std::string> ValueName(hive_h* hive, hive_value_h value) {
  return ReadName(hive, value, hivex_value_key, hivex_value_key_len, hivex_value_struct_length, kValueNameOffset);
}

}  // namespace

struct HiveRegistry::State {
  // A subkey list as read from the hive: entries [first, first + count) of `children` and
  // `order`. An unreadable list is one unreadable entry, so that enumeration ends.
  struct List {
    uint32_t first = 0;
    uint32_t count = 0;
    uint32_t maxNameLength = 0;
  };
  // One subkey; node 0 when it cannot be reached (unreadable name, or listed twice).
  struct Child {
    uint32_t nameAt = 0;
    uint32_t nameLength = 0;
    hive_node_h node = 0;
  };

  State(hive_h* h, size_t fileSize) : handle(h), listed(fileSize / 4 + 1) {
    Claim(hivex_root(handle));
  }
  ~State() { hivex_close(handle); }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  std::string_view NameOf(const Child& child) const { return std::string_view(names).substr(child.nameAt, child.nameLength); }

  // The subkey list of `node`, read on first use and kept. Call with `mutex` held.
  const List& ListOf(hive_node_h node) {
    static const List kEmpty;
    // Most keys have no subkeys: they are answered from their own record, without a list.
    errno = 0;
    const size_t expected = hivex_node_nr_children(handle, node);
    if (expected == 0 && errno == 0) return kEmpty;
    if (const auto it = lists.find(node); it != lists.end()) return it->second;
    List& list = lists[node];
    list.first = static_cast<uint32_t>(children.size());
    const Malloced<hive_node_h> raw(hivex_node_children(handle, node));
    if (!raw || raw.get()[0] == 0) {
      children.push_back(Child{});  // the list cannot be read: one unreadable entry
    } else {
      for (const hive_node_h* p = raw.get(); *p != 0; ++p) children.push_back(ReadChild(*p));
    }
    list.count = static_cast<uint32_t>(children.size()) - list.first;
    for (uint32_t i = 0; i < list.count; ++i) list.maxNameLength = std::max(list.maxNameLength, children[list.first + i].nameLength);
    SortList(list);
    return list;
  }

  // The subkey of `list` called `name` (without regard to case), or 0. `next` is the
  // position after the last subkey found: a walk opens the subkeys in the order it listed
  // them, so the name is most often there, spelt as listed.
  hive_node_h Find(const List& list, std::string_view name, uint32_t& next) const {
    if (next < list.count) {
      const Child& guess = children[list.first + next];
      if (guess.node != 0 && NameOf(guess) == name) {
        ++next;
        return guess.node;
      }
    }
    const std::string fold = RegNameFold(name);
    const auto begin = order.begin() + list.first;
    const auto end = begin + list.count;
    const auto it = std::lower_bound(begin, end, fold, [&](uint32_t index, const std::string& key) {
      const Child& child = children[list.first + index];
      return child.node != 0 && CompareWithFold(NameOf(child), key) < 0;
    });
    if (it == end) return 0;
    const Child& child = children[list.first + *it];
    if (child.node == 0 || CompareWithFold(NameOf(child), fold) != 0) return 0;
    next = *it + 1;
    return child.node;
  }

  std::mutex mutex;  // every hivex call and every cache below
  hive_h* const handle;

  // A node may stand in one subkey list only: a second list naming it (a loop back to an
  // ancestor, or a shared subtree) gets an unreachable entry.
  bool Claim(hive_node_h node) {
    const size_t slot = node / 4;
    if (slot >= listed.size() || listed[slot]) return false;
    listed[slot] = true;
    return true;
  }

  Child ReadChild(hive_node_h node) {
    Child child;
    child.nameAt = static_cast<uint32_t>(names.size());
    if (!Claim(node)) return child;
    const auto name = KeyName(handle, node);
    if (!name) return child;
    names += *name;
    child.nameLength = static_cast<uint32_t>(name->size());
    child.node = node;
    return child;
  }

  // `order` for the list: its entries sorted by folded name, unreachable ones last. Hive
  // order is usually that order already, but a damaged hive's need not be.
  void SortList(const List& list) {
    order.resize(children.size());
    const auto begin = order.begin() + list.first;
    const auto end = begin + list.count;
    std::iota(begin, end, 0u);
    const Child* entries = children.data() + list.first;
    bool ascii = true;
    for (uint32_t i = 0; i < list.count && ascii; ++i) ascii = IsAscii(NameOf(entries[i]));
    if (ascii) {
      const auto less = [&](uint32_t a, uint32_t b) {
        if ((entries[a].node == 0) != (entries[b].node == 0)) return entries[b].node == 0;
        const auto x = NameOf(entries[a]), y = NameOf(entries[b]);
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
          return static_cast<unsigned char>(AsciiUpper(p)) < static_cast<unsigned char>(AsciiUpper(q));
        });
      };
      if (!std::is_sorted(begin, end, less)) std::stable_sort(begin, end, less);
      return;
    }
    std::vector<std::string> folds(list.count);
    for (uint32_t i = 0; i < list.count; ++i) folds[i] = RegNameFold(NameOf(entries[i]));
    std::stable_sort(begin, end, [&](uint32_t a, uint32_t b) {
      if ((entries[a].node == 0) != (entries[b].node == 0)) return entries[b].node == 0;
      return folds[a] < folds[b];
    });
  }

  // Lists of the keys read so far, kept until the hive closes; only keys with subkeys
  // have one. Names are packed into one buffer: a few bytes per subkey beyond its name.
  std::unordered_map<hive_node_h, List> lists;
  std::vector<Child> children;
  std::vector<uint32_t> order;  // per list, indices into that list sorted by folded name
  std::string names;
  std::vector<bool> listed;  // nodes already in some list, by offset / 4
};

namespace {

class HiveKey final : public RegistryKey {
 public:
  using State = HiveRegistry::State;

  HiveKey(std::shared_ptr<State> state, hive_node_h node) : state_(std::move(state)), node_(node) {}

  WinError OpenSubKey(std::string_view name, RegKey& out) override {
    hive_node_h child = 0;
    {
      std::lock_guard guard(state_->mutex);
      child = state_->Find(List(), name, nextChild_);
    }
    if (child == 0) return kErrorFileNotFound;
    out = std::make_shared<HiveKey>(state_, child);
    return kErrorSuccess;
  }

  WinError CreateSubKey(std::string_view name, RegKey& out, bool& created) override {
    if (const auto error = OpenSubKey(name, out)) return error == kErrorFileNotFound ? kErrorAccessDenied : error;
    created = false;
    return kErrorSuccess;
  }

  WinError DeleteSubKey(std::string_view /*name*/) override { return kErrorAccessDenied; }

  WinError EnumSubKey(uint32_t index, std::string& name) override {
    std::lock_guard guard(state_->mutex);
    const auto& list = List();
    if (index >= list.count) return kErrorNoMoreItems;
    const auto& child = state_->children[list.first + index];
    if (child.node == 0) {
      name.clear();
      return kErrorBadDb;
    }
    name = state_->NameOf(child);
    return kErrorSuccess;
  }

  WinError EnumValue(uint32_t index, RegValue& value) override {
    std::lock_guard guard(state_->mutex);
    LoadValues();
    if (index >= values_.size()) return kErrorNoMoreItems;
    return ReadValue(values_[index], value);
  }

  WinError EnumValueName(uint32_t index, std::string& name) override {
    std::lock_guard guard(state_->mutex);
    LoadValues();
    if (index >= values_.size()) return kErrorNoMoreItems;
    if (!values_[index].name) return kErrorBadDb;
    name = *values_[index].name;
    return kErrorSuccess;
  }

  WinError QueryInfo(RegKeyInfo& info) override {
    std::lock_guard guard(state_->mutex);
    LoadValues();
    const auto& list = List();
    info = RegKeyInfo{};
    info.subKeys = list.count;
    info.maxSubKeyLen = list.maxNameLength;
    info.values = static_cast<uint32_t>(values_.size());
    for (const auto& entry : values_) {
      if (!entry.name) continue;
      info.maxValueNameLen = std::max(info.maxValueNameLen, static_cast<uint32_t>(entry.name->size()));
      uint32_t type = 0;
      size_t length = 0;
      if (hivex_value_type(state_->handle, entry.handle, TypeStorage(type), &length) == 0) {
        info.maxValueLen = std::max(info.maxValueLen, static_cast<uint32_t>(length));
      }
    }
    return kErrorSuccess;
  }

  WinError QueryValue(std::string_view name, RegValue& value) override {
    std::lock_guard guard(state_->mutex);
    LoadValues();
    for (const auto& entry : values_) {
      if (entry.name && RegNameEquals(*entry.name, name)) return ReadValue(entry, value);
    }
    return kErrorFileNotFound;
  }

  WinError SetValue(const RegValue& /*value*/) override { return kErrorAccessDenied; }
  WinError DeleteValue(std::string_view /*name*/) override { return kErrorAccessDenied; }

 private:
  struct ValueEntry {
    hive_value_h handle = 0;
    std::optional<std::string> name;  // none when it cannot be read
  };

  // The subkey list, kept by the hive; found once per key object.
  const State::List& List() {
    if (list_ == nullptr) list_ = &state_->ListOf(node_);
    return *list_;
  }

  // The value list with the values' names, read on first use (guarded by the state's
  // mutex). An unreadable list is one unreadable value.
  void LoadValues() {
    if (valuesLoaded_) return;
    valuesLoaded_ = true;
    const Malloced<hive_value_h> raw(hivex_node_values(state_->handle, node_));
    if (!raw) {
      values_.emplace_back();
      return;
    }
    for (const hive_value_h* p = raw.get(); *p != 0; ++p) values_.push_back(ValueEntry{*p, ValueName(state_->handle, *p)});
  }

  // On kErrorBadDb the value's name is kept when it could be read.
  WinError ReadValue(const ValueEntry& entry, RegValue& value) const {
    value.name.clear();
    value.data = RegData{};
    if (!entry.name) return kErrorBadDb;
    value.name = *entry.name;
    uint32_t type = 0;
    size_t length = 0;
    const Malloced<char> data(hivex_value_value(state_->handle, entry.handle, TypeStorage(type), &length));
    if (!data) return kErrorBadDb;
    value.data.type = type;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.get());
    value.data.bytes.assign(bytes, bytes + length);
    return kErrorSuccess;
  }

  const std::shared_ptr<State> state_;
  const hive_node_h node_;
  const State::List* list_ = nullptr;
  uint32_t nextChild_ = 0;  // where the next subkey opened is looked for first
  bool valuesLoaded_ = false;
  std::vector<ValueEntry> values_;  // in the hive's order
};

}  // namespace

HiveRegistry::HiveRegistry(std::shared_ptr<State> state) : state_(std::move(state)) {
  root_ = std::make_shared<HiveKey>(state_, hivex_root(state_->handle));
}

std::string HiveRegistry::RootName() const {
  std::lock_guard guard(state_->mutex);
  return KeyName(state_->handle, hivex_root(state_->handle)).value_or("");
}

HiveRegistry HiveRegistry::Open(const std::filesystem::path& path) {
  const auto fail = [&](const std::string& reason) { return HiveError(path.string() + ": " + reason); };
  try {
    CheckInputFile(path, kHiveFileLimit);  // a folder, device, pipe, link loop or giant is no hive
  } catch (const FileError& e) {
    throw fail(e.what());
  }
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  char magic[4] = {};
  std::ifstream in(path, std::ios::binary);
  if (!in) throw fail("cannot be opened: " + std::string(std::strerror(errno)));
  if (error || !in.read(magic, sizeof magic) || std::string_view(magic, sizeof magic) != "regf") {
    throw fail("not a registry hive file");
  }
  errno = 0;
  hive_h* handle = hivex_open(path.c_str(), 0);
  if (handle == nullptr) {
    const int reason = errno;
    throw fail("a damaged registry hive that libhivex refuses" +
               (reason == 0 ? std::string() : " (" + std::string(std::strerror(reason)) + ")"));
  }
  return HiveRegistry(std::make_shared<State>(handle, size));
}

}  // namespace platform
