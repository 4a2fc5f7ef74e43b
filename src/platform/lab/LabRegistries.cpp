#include "platform/lab/LabRegistries.h"

#include <set>
#include <vector>

#include "platform/MemoryRegistry.h"
#include "platform/RegName.h"
#include "platform/lab/LabError.h"
#include "platform/hive/HiveRegistry.h"
#include "platform/reg/RegFileReader.h"

namespace platform::lab {
namespace {

constexpr const char* kMachineRoots[] = {"HKEY_LOCAL_MACHINE", "HKEY_USERS"};

// A store with the two roots every machine has.
MemoryRegistry NewStore() {
  MemoryRegistry store;
  for (const char* root : kMachineRoots) {
    RegKey key;
    CreateKey(store.Root(), root, key);
  }
  return store;
}

// Copies the tree below `from` except the subtrees at `skip` (folded paths), with a stack
// of its own and no deeper than a registry nests.
void CopyKey(const RegKey& from, const RegKey& to, const std::set<std::string>& skip) {
  struct Level {
    RegKey from, to;
    std::string path;
    uint32_t next = 0;
  };
  std::vector<Level> stack{Level{from, to, ""}};
  RegValue value;
  for (uint32_t i = 0; from->EnumValue(i, value) != kErrorNoMoreItems; ++i) to->SetValue(value);
  std::string name;
  while (!stack.empty()) {
    Level& level = stack.back();
    const WinError error = level.from->EnumSubKey(level.next++, name);
    if (error == kErrorNoMoreItems) {
      stack.pop_back();
      continue;
    }
    if (error != kErrorSuccess || stack.size() > kMaxKeyDepth) continue;
    std::string childPath = level.path.empty() ? name : level.path + "\\" + name;
    if (skip.count(RegNameFold(childPath)) != 0) continue;
    RegKey source, target;
    bool created = false;
    if (level.from->OpenSubKey(name, source) != kErrorSuccess) continue;
    if (level.to->CreateSubKey(name, target, created) != kErrorSuccess) continue;
    for (uint32_t i = 0; source->EnumValue(i, value) != kErrorNoMoreItems; ++i) target->SetValue(value);
    stack.push_back(Level{std::move(source), std::move(target), std::move(childPath)});
  }
}

}  // namespace

std::shared_ptr<const LoadedRegistry> EmptyRegistry() {
  // Each caller gets its own, so that an empty registry is never shared by accident.
  auto registry = std::make_shared<LoadedRegistry>();
  registry->root = NewStore().Root();
  return registry;
}

LabRegistries LoadLabRegistries(const LabModel& model, const std::filesystem::path& labDir,
                                const std::string& labFileName) {
  LabRegistries registries;
  std::map<std::string, RegKey> hives;  // a hive file named by several machines is opened once
  for (const auto& machine : model.machines) {
    const MachineTraits& traits = *machine.traits;
    if (registries.count(traits.registry) != 0) continue;
    auto registry = std::make_shared<LoadedRegistry>();
    MemoryRegistry store = NewStore();
    registry->root = store.Root();
    for (size_t i = 0; i < traits.registry.files.size(); ++i) {
      const std::string& file = traits.registry.files[i];
      try {
        LoadRegFile(labDir / file, registry->root);
      } catch (const RegFileError& e) {
        std::string where = file;
        if (e.line() > 0) where += " line " + std::to_string(e.line());
        throw LabError(labFileName, traits.key + ".registry.files[" + std::to_string(i) + "]", where + ": " + e.reason());
      }
    }
    for (const auto& [path, file] : traits.registry.hives) {
      const std::string key = traits.key + ".registry.hives." + path;
      auto& hive = hives[file];
      try {
        // Hives are read-only, so the machines that mount one share it.
        if (!hive) hive = HiveRegistry::Open(labDir / file).Root();
      } catch (const HiveError& e) {
        hives.erase(file);
        throw LabError(labFileName, key, e.what());
      }
      if (const WinError error = store.Mount(path, hive))
        throw LabError(labFileName, key, "cannot be mounted there: " + SystemMessage(error));
      registry->mounts.emplace_back(path, hive);
    }
    registries.emplace(traits.registry, std::move(registry));
  }
  return registries;
}

RegKey CopyRegistry(const LoadedRegistry& source) {
  MemoryRegistry copy;
  std::set<std::string> mounted;
  for (const auto& mount : source.mounts) mounted.insert(RegNameFold(mount.first));
  CopyKey(source.root, copy.Root(), mounted);
  for (const auto& [path, key] : source.mounts) copy.Mount(path, key);
  return copy.Root();
}

}  // namespace platform::lab
