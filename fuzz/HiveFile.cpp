// The hive reader on arbitrary bytes: the file is refused with a HiveError, or every key
// it holds can be walked to the end, each enumeration ending where its key's information
// says, however damaged or looped the file is.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/hive/HiveRegistry.h"

namespace {

constexpr size_t kMaxKeys = 20000;  // the walk's budget: a valid hive may hold more

// Every index below the key's count answers; the one after answers kErrorNoMoreItems.
void CheckKey(const platform::RegKey& key, std::vector<platform::RegKey>& pending) {
  platform::RegKeyInfo info;
  if (key->QueryInfo(info) != platform::kErrorSuccess) std::abort();
  platform::RegValue value;
  for (uint32_t i = 0; i < info.values; ++i) {
    const auto error = key->EnumValue(i, value);
    if (error == platform::kErrorNoMoreItems) std::abort();
    if (!error) key->QueryValue(value.name, value);
  }
  if (key->EnumValue(info.values, value) != platform::kErrorNoMoreItems) std::abort();
  std::string name;
  for (uint32_t i = 0; i < info.subKeys; ++i) {
    const auto error = key->EnumSubKey(i, name);
    if (error == platform::kErrorNoMoreItems) std::abort();
    platform::RegKey child;
    if (!error && key->OpenSubKey(name, child) == platform::kErrorSuccess) pending.push_back(std::move(child));
  }
  if (key->EnumSubKey(info.subKeys, name) != platform::kErrorNoMoreItems) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = memfd_create("hive", 0);
  if (fd < 0) return 0;
  if (write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  try {
    const auto hive = platform::HiveRegistry::Open("/proc/self/fd/" + std::to_string(fd));
    std::vector<platform::RegKey> pending{hive.Root()};
    for (size_t visited = 0; !pending.empty() && visited < kMaxKeys; ++visited) {
      const auto key = std::move(pending.back());
      pending.pop_back();
      CheckKey(key, pending);
    }
  } catch (const platform::HiveError&) {
  }
  close(fd);
  return 0;
}
