#include "platform/hive/HiveBuilder.h"


#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/OutputFile.h"
#include "platform/RegName.h"
#include "platform/Utf.h"
#include "platform/WinError.h"
#include "platform/hive/HiveRegistry.h"

namespace platform {

namespace {

constexpr size_t kBaseBlockSize = 0x1000;
constexpr size_t kBinSize = 0x1000;
constexpr size_t kBinHeaderSize = 0x20;
constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr size_t kMaxCellData = 16344;  // larger data goes into a "db" list of segments
constexpr size_t kMaxLeafEntries = 1012;  // more subkeys: an "ri" index of "lh" leaves

void PutU16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

std::vector<uint8_t> Sid(std::initializer_list<uint8_t> bytes) { return bytes; }

// A self-relative security descriptor: owner Administrators, group SYSTEM, and a DACL
// that gives Administrators full control and Everyone read access, inherited by subkeys.
std::vector<uint8_t> DefaultSecurityDescriptor() {
  const auto administrators = Sid({1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0, 0x20, 0x02, 0, 0});
  const auto system = Sid({1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0});
  const auto everyone = Sid({1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0});
  auto ace = [](uint32_t mask, const std::vector<uint8_t>& sid) {
    std::vector<uint8_t> out(8);
    out[0] = 0x00;  // allowed
    out[1] = 0x02;  // container-inherit
    PutU16(&out[2], static_cast<uint16_t>(8 + sid.size()));
    PutU32(&out[4], mask);
    out.insert(out.end(), sid.begin(), sid.end());
    return out;
  };
  auto aces = ace(0x000F003F, administrators);     // KEY_ALL_ACCESS
  const auto readAce = ace(0x00020019, everyone);  // KEY_READ
  aces.insert(aces.end(), readAce.begin(), readAce.end());
  std::vector<uint8_t> acl(8);
  acl[0] = 2;  // revision
  PutU16(&acl[2], static_cast<uint16_t>(8 + aces.size()));
  PutU16(&acl[4], 2);  // ACE count
  acl.insert(acl.end(), aces.begin(), aces.end());

  const uint32_t daclAt = 20;
  const auto ownerAt = static_cast<uint32_t>(daclAt + acl.size());
  const auto groupAt = static_cast<uint32_t>(ownerAt + administrators.size());
  std::vector<uint8_t> sd(20);
  PutU16(&sd[0], 1);       // revision
  PutU16(&sd[2], 0x8004);  // self-relative, DACL present
  PutU32(&sd[4], ownerAt);
  PutU32(&sd[8], groupAt);
  PutU32(&sd[16], daclAt);  // no SACL at 12
  sd.insert(sd.end(), acl.begin(), acl.end());
  sd.insert(sd.end(), administrators.begin(), administrators.end());
  sd.insert(sd.end(), system.begin(), system.end());
  return sd;
}

// A name as a hive stores it: one byte per character when every character is ASCII
// (`compressed`), otherwise UTF-16LE.
struct StoredName {
  std::vector<uint8_t> bytes;
  bool compressed = false;
};

StoredName StoreName(std::string_view name) {
  StoredName stored;
  stored.compressed = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (stored.compressed) {
    stored.bytes.assign(name.begin(), name.end());
  } else {
    stored.bytes = Utf8ToUtf16Le(name);
  }
  return stored;
}

// The hash an "lh" leaf keeps beside each subkey: over the upper-cased UTF-16 name.
uint32_t NameHash(std::string_view name) {
  const auto units = Utf8ToUtf16Le(RegNameFold(name));
  uint32_t hash = 0;
  for (size_t i = 0; i + 1 < units.size(); i += 2) hash = hash * 37 + (units[i] | (units[i + 1] << 8));
  return hash;
}

// The hbins of a hive being written. Cells are placed one after the other; one that does
// not fit the rest of an hbin starts a new one (as large as the cell needs), and the rest
// becomes a free cell. Offsets count from the first hbin, as the file's references do.
class Cells {
 public:
  uint32_t Allocate(size_t contents) {
    const size_t size = (4 + contents + 7) & ~size_t{7};
    if (next_ + size > binEnd_) {
      CloseBin();
      const size_t binSize = std::max(kBinSize, (kBinHeaderSize + size + kBinSize - 1) & ~(kBinSize - 1));
      const size_t bin = bytes_.size();
      bytes_.resize(bin + binSize);
      std::memcpy(&bytes_[bin], "hbin", 4);
      PutU32(&bytes_[bin + 4], static_cast<uint32_t>(bin));
      PutU32(&bytes_[bin + 8], static_cast<uint32_t>(binSize));
      next_ = bin + kBinHeaderSize;
      binEnd_ = bin + binSize;
    }
    const size_t at = next_;
    PutU32(&bytes_[at], static_cast<uint32_t>(-static_cast<int32_t>(size)));
    next_ += size;
    return static_cast<uint32_t>(at);
  }

  // The cell's contents (after its size field).
  uint8_t* operator[](uint32_t cell) { return &bytes_[cell + 4]; }

  // The finished hbins; the space after the last cell is one free cell.
  std::vector<uint8_t>& Finish() {
    CloseBin();
    return bytes_;
  }

 private:
  void CloseBin() {
    if (binEnd_ > next_) PutU32(&bytes_[next_], static_cast<uint32_t>(binEnd_ - next_));
    next_ = binEnd_;
  }

  std::vector<uint8_t> bytes_;
  size_t next_ = 0;
  size_t binEnd_ = 0;
};

class Writer {
 public:
  explicit Writer(std::string fileName) : fileName_(std::move(fileName)) {
    const auto sd = DefaultSecurityDescriptor();
    sk_ = cells_.Allocate(20 + sd.size());
    uint8_t* sk = cells_[sk_];
    std::memcpy(sk, "sk", 2);
    PutU32(sk + 4, sk_);  // the only one: a list of itself
    PutU32(sk + 8, sk_);
    PutU32(sk + 16, static_cast<uint32_t>(sd.size()));
    std::memcpy(sk + 20, sd.data(), sd.size());
  }

  // Writes the tree below `source` with a stack of its own; the file's bytes.
  std::vector<uint8_t> Write(const RegKey& source, const std::string& rootName) {
    struct Level {
      RegKey key;
      uint32_t nk;
      uint32_t next = 0;
      std::vector<std::pair<std::string, uint32_t>> children;  // name, nk
    };
    const uint32_t root = WriteKey(*source, rootName, 0, true);
    std::vector<Level> stack;
    stack.push_back(Level{source, root, 0, {}});
    std::string name;
    while (!stack.empty()) {
      Level& level = stack.back();
      const WinError error = level.key->EnumSubKey(level.next++, name);
      if (error == kErrorNoMoreItems) {
        WriteSubKeyList(level.nk, level.children);
        stack.pop_back();
        continue;
      }
      RegKey child;
      if (const WinError failed = error ? error : level.key->OpenSubKey(name, child)) {
        Fail(SystemMessage(failed));
      }
      if (stack.size() > kMaxKeyDepth) {
        Fail("keys are nested more than " + std::to_string(kMaxKeyDepth) + " levels deep");
      }
      const uint32_t nk = WriteKey(*child, name, level.nk, false);
      level.children.emplace_back(name, nk);
      stack.push_back(Level{std::move(child), nk, 0, {}});
    }
    PutU32(cells_[sk_] + 12, keys_);  // reference count: every key uses it
    return Finish(root);
  }

  HiveCounts Counts() const { return HiveCounts{keys_ - 1, values_}; }

 private:
  [[noreturn]] void Fail(const std::string& reason) const { throw HiveError(fileName_ + ": cannot be built: " + reason); }

  uint32_t WriteKey(RegistryKey& key, std::string_view name, uint32_t parent, bool root) {
    const auto stored = StoreName(name);
    const uint32_t nk = cells_.Allocate(76 + stored.bytes.size());
    ++keys_;
    {
      uint8_t* cell = cells_[nk];
      std::memcpy(cell, "nk", 2);
      PutU16(cell + 2, static_cast<uint16_t>((root ? 0x0C : 0) | (stored.compressed ? 0x20 : 0)));
      PutU32(cell + 16, parent);
      PutU32(cell + 28, kNone);  // subkey list, until its subkeys are written
      PutU32(cell + 32, kNone);  // volatile subkey list
      PutU32(cell + 40, kNone);  // value list
      PutU32(cell + 44, sk_);
      PutU32(cell + 48, kNone);  // class name
      PutU16(cell + 72, static_cast<uint16_t>(stored.bytes.size()));
      std::copy(stored.bytes.begin(), stored.bytes.end(), cell + 76);
    }
    std::vector<uint32_t> values;
    uint32_t longestName = 0;
    uint32_t longestData = 0;
    RegValue value;
    for (uint32_t i = 0;; ++i) {
      const WinError error = key.EnumValue(i, value);
      if (error == kErrorNoMoreItems) break;
      if (error) Fail(SystemMessage(error));
      values.push_back(WriteValue(value));
      longestName = std::max(longestName, static_cast<uint32_t>(Utf8ToUtf16Le(value.name).size()));
      longestData = std::max(longestData, static_cast<uint32_t>(value.data.bytes.size()));
    }
    if (!values.empty()) {
      const uint32_t list = cells_.Allocate(4 * values.size());
      for (size_t i = 0; i < values.size(); ++i) PutU32(cells_[list] + 4 * i, values[i]);
      uint8_t* cell = cells_[nk];
      PutU32(cell + 36, static_cast<uint32_t>(values.size()));
      PutU32(cell + 40, list);
      PutU32(cell + 60, longestName);
      PutU32(cell + 64, longestData);
    }
    return nk;
  }

  uint32_t WriteValue(const RegValue& value) {
    const auto stored = StoreName(value.name);
    const auto& data = value.data.bytes;
    const uint32_t vk = cells_.Allocate(20 + stored.bytes.size());
    ++values_;
    uint32_t dataCell = kNone;
    uint32_t length = static_cast<uint32_t>(data.size());
    uint8_t inlineData[4] = {};
    if (data.size() <= 4) {
      std::copy(data.begin(), data.end(), inlineData);  // kept in the value's own cell
      length |= 0x80000000;
    } else if (data.size() <= kMaxCellData) {
      dataCell = cells_.Allocate(data.size());
      std::memcpy(cells_[dataCell], data.data(), data.size());
    } else {
      dataCell = WriteBigData(data);
    }
    uint8_t* cell = cells_[vk];
    std::memcpy(cell, "vk", 2);
    PutU16(cell + 2, static_cast<uint16_t>(stored.bytes.size()));
    PutU32(cell + 4, length);
    if (length & 0x80000000) {
      std::memcpy(cell + 8, inlineData, 4);
    } else {
      PutU32(cell + 8, dataCell);
    }
    PutU32(cell + 12, value.data.type);
    PutU16(cell + 16, stored.compressed ? 1 : 0);
    std::copy(stored.bytes.begin(), stored.bytes.end(), cell + 20);  // the default value's name is empty
    return vk;
  }

  // Data too large for one cell: a "db" cell naming a list of segments.
  uint32_t WriteBigData(const std::vector<uint8_t>& data) {
    std::vector<uint32_t> segments;
    for (size_t at = 0; at < data.size(); at += kMaxCellData) {
      const size_t size = std::min(kMaxCellData, data.size() - at);
      const uint32_t segment = cells_.Allocate(size);
      std::memcpy(cells_[segment], data.data() + at, size);
      segments.push_back(segment);
    }
    const uint32_t list = cells_.Allocate(4 * segments.size());
    for (size_t i = 0; i < segments.size(); ++i) PutU32(cells_[list] + 4 * i, segments[i]);
    const uint32_t db = cells_.Allocate(8);
    std::memcpy(cells_[db], "db", 2);
    PutU16(cells_[db] + 2, static_cast<uint16_t>(segments.size()));
    PutU32(cells_[db] + 4, list);
    return db;
  }

  // The key's subkeys in the order Windows keeps them (by upper-cased name).
  void WriteSubKeyList(uint32_t nk, std::vector<std::pair<std::string, uint32_t>>& children) {
    if (children.empty()) return;
    std::vector<std::string> folds(children.size());
    std::vector<size_t> order(children.size());
    uint32_t longest = 0;
    for (size_t i = 0; i < children.size(); ++i) {
      folds[i] = RegNameFold(children[i].first);
      order[i] = i;
      longest = std::max(longest, static_cast<uint32_t>(Utf8ToUtf16Le(children[i].first).size()));
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return folds[a] < folds[b]; });
    std::vector<uint32_t> leaves;
    for (size_t first = 0; first < order.size(); first += kMaxLeafEntries) {
      const size_t count = std::min(kMaxLeafEntries, order.size() - first);
      const uint32_t leaf = cells_.Allocate(4 + 8 * count);
      std::memcpy(cells_[leaf], "lh", 2);
      PutU16(cells_[leaf] + 2, static_cast<uint16_t>(count));
      for (size_t i = 0; i < count; ++i) {
        const auto& child = children[order[first + i]];
        PutU32(cells_[leaf] + 4 + 8 * i, child.second);
        PutU32(cells_[leaf] + 8 + 8 * i, NameHash(child.first));
      }
      leaves.push_back(leaf);
    }
    uint32_t list = leaves.front();
    if (leaves.size() > 1) {
      list = cells_.Allocate(4 + 4 * leaves.size());
      std::memcpy(cells_[list], "ri", 2);
      PutU16(cells_[list] + 2, static_cast<uint16_t>(leaves.size()));
      for (size_t i = 0; i < leaves.size(); ++i) PutU32(cells_[list] + 4 + 4 * i, leaves[i]);
    }
    uint8_t* cell = cells_[nk];
    PutU32(cell + 20, static_cast<uint32_t>(children.size()));
    PutU32(cell + 28, list);
    PutU32(cell + 52, longest);
    children.clear();
    children.shrink_to_fit();
  }

  std::vector<uint8_t> Finish(uint32_t root) {
    const auto& bins = cells_.Finish();
    std::vector<uint8_t> file(kBaseBlockSize);
    std::memcpy(&file[0], "regf", 4);
    PutU32(&file[0x04], 1);  // sequence numbers, equal: the hive is consistent
    PutU32(&file[0x08], 1);
    PutU32(&file[0x14], 1);  // format version 1.5 (big data in segments)
    PutU32(&file[0x18], 5);
    PutU32(&file[0x1C], 0);  // primary file
    PutU32(&file[0x20], 1);  // direct memory load
    PutU32(&file[0x24], root);
    PutU32(&file[0x28], static_cast<uint32_t>(bins.size()));
    PutU32(&file[0x2C], 1);  // clustering factor
    uint32_t checksum = 0;
    for (size_t at = 0; at < 0x1FC; at += 4) checksum ^= GetU32(&file[at]);
    PutU32(&file[0x1FC], checksum);
    file.insert(file.end(), bins.begin(), bins.end());
    return file;
  }

  const std::string fileName_;
  Cells cells_;
  uint32_t sk_ = 0;
  uint32_t keys_ = 0;
  uint64_t values_ = 0;
};

}  // namespace

HiveCounts BuildHive(const RegKey& source, const std::filesystem::path& path, const std::string& rootName) {
  Writer writer(path.string());
  const auto bytes = writer.Write(source, rootName);
  try {
    AtomicFileWriter out(path);
    out.Stream().write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.Commit();
  } catch (const FileError& e) {
    throw HiveError(path.string() + ": cannot be written: " + e.what());
  }
  return writer.Counts();
}

}  // namespace platform
