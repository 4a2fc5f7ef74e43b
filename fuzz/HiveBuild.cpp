// hive build on arbitrary .reg text: the file is refused with a RegFileError, or its keys
// make a hive (or are refused with a HiveError) that opens again with every top key.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/MemoryRegistry.h"
#include "platform/hive/HiveBuilder.h"
#include "platform/hive/HiveRegistry.h"
#include "platform/reg/RegFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::MemoryRegistry store;
  try {
    platform::ApplyRegFile(
        platform::ParseRegFile(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.reg"), store.Root());
  } catch (const platform::RegFileError&) {
    return 0;
  }
  std::string top;
  if (store.Root()->EnumSubKey(0, top) != platform::kErrorSuccess) return 0;
  platform::RegKey root;
  if (store.Root()->OpenSubKey(top, root) != platform::kErrorSuccess) std::abort();
  const auto hive = std::filesystem::temp_directory_path() / ("fuzz-hive-" + std::to_string(::getpid()) + ".hive");
  try {
    platform::BuildHive(root, hive);
  } catch (const platform::HiveError&) {
    return 0;  // a name or value the hive format cannot hold
  }
  platform::RegKeyInfo built, given;
  const auto opened = platform::HiveRegistry::Open(hive);
  if (opened.Root()->QueryInfo(built) != platform::kErrorSuccess || root->QueryInfo(given) != platform::kErrorSuccess ||
      built.subKeys != given.subKeys || built.values != given.values)
    std::abort();
  std::filesystem::remove(hive);
  return 0;
}
