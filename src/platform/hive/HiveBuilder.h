#pragma once
// Making hive files, written from the format's public description the way Windows lays
// them out: a base block, then hbins holding each key's cell, its values, one subkey list
// (an index of leaves for many subkeys) and one security cell shared by every key. Each
// cell is written once, so a file's size follows the amount of data it holds.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/RegistryStore.h"

namespace platform {

struct HiveCounts {
  uint64_t keys = 0;  // below the root
  uint64_t values = 0;
};

// Writes a hive whose root holds the values and subkeys below `source`, through a
// temporary file renamed into place. The root key is named `rootName`: BuildHive's
// callers name it after the key path the hive is made for ("HKEY_LOCAL_MACHINE\SOFTWARE"),
// which is where a reader mounts it. Throws HiveError, also for a source nested deeper
// than kMaxKeyDepth. Answers how many keys and values it wrote.
HiveCounts BuildHive(const RegKey& source, const std::filesystem::path& path, const std::string& rootName = "ROOT");

}  // namespace platform
