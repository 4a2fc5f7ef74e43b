#include "discovery/MachineContact.h"

#include <memory>

#include "registry/RegistryNames.h"
#include "registry/RegistryVOZ.h"

namespace discovery {

ContactResult ContactMachine(const CollectorServices& services, std::string_view machine, uint32_t options,
                             base::DateTime today, bool alwaysConnect) {
  ContactResult result;
  result.flags = options;
  CollectionContext context;
  context.uncName = registry::MachineToUnc(machine);
  platform::HKey root{};
  std::unique_ptr<registry::TVozRegistry> reader;
  if (options != dc::kName || alwaysConnect) {
    if (registry::ConnectRegistryRaw(services.registry, context.uncName, platform::kHkeyLocalMachine, root) !=
        platform::kErrorSuccess) {
      result.flags |= dc::kUnreachable;
      root = {};
    } else {
      result.flags &= ~dc::kUnreachable;
      reader = std::make_unique<registry::TVozRegistry>(services.registry, platform::kKeyRead);
      reader->SetRootKey(root);
      if (!reader->OpenKeyReadOnly(registry::kWindowsNtCurrentVersionKey)) reader.reset();
    }
  }
  context.options = result.flags;
  context.localMachine = root;
  context.reader = reader.get();
  // The connection is closed however the collection ends.
  struct Closer {
    const CollectorServices& services;
    std::unique_ptr<registry::TVozRegistry>& reader;
    platform::HKey root;
    ~Closer() {
      reader.reset();
      if (root && !registry::IsRootKey(root)) services.registry.registry().CloseKey(root);
    }
  } closer{services, reader, root};
  result.facts = CollectMachineFacts(services, context, today);
  return result;
}

}  // namespace discovery
