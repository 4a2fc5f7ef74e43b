#include "platform/lab/LabRegistries.h"

#include <set>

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

void CopyKey(RegistryKey& from, RegistryKey& to, const std::string& path, const std::set<std::string>& skip) {
  RegValue value;
  for (uint32_t i = 0; from.EnumValue(i, value) == kErrorSuccess; ++i) to.SetValue(value);
  std::string name;
  for (uint32_t i = 0; from.EnumSubKey(i, name) == kErrorSuccess; ++i) {
    const std::string childPath = path.empty() ? name : path + "\\" + name;
    if (skip.count(RegNameFold(childPath)) != 0) continue;
    RegKey source, target;
    bool created = false;
    if (from.OpenSubKey(name, source) != kErrorSuccess) continue;
    if (to.CreateSubKey(name, target, created) != kErrorSuccess) continue;
    CopyKey(*source, *target, childPath, skip);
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
        // Read-only: the machines that mount one hive share it, so none may change it.
        if (!hive) hive = HiveRegistry::Open(labDir / file, HiveRegistry::Writes::Refused).Root();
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
  CopyKey(*source.root, *copy.Root(), "", mounted);
  for (const auto& [path, key] : source.mounts) copy.Mount(path, key);
  return copy.Root();
}

}  // namespace platform::lab
