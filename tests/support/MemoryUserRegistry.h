#pragma once
// HKEY_CURRENT_USER in memory for tests: the registry core over a memory store, behind a
// fault injector, with the store read and written straight beside the Registry calls.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/MemoryRegistry.h"
#include "platform/StoreRegistry.h"
#include "support/FaultInjectingRegistry.h"

namespace testsupport {

class MemoryUserRegistry final : public FaultInjectingRegistry {
 public:
  MemoryUserRegistry() : MemoryUserRegistry(platform::MemoryRegistry()) {}

  // A REG_SZ (or other typed) value written straight into the store, creating keys.
  void Put(std::string_view path, std::string_view name, std::string_view text,
           platform::RegType type = platform::kRegSz);
  void PutDword(std::string_view path, std::string_view name, uint32_t number);
  // The value's type and its data as the ANSI calls give it; type kRegNone when missing.
  platform::RegData Get(std::string_view path, std::string_view name) const;
  // A string value's text without its terminating NUL.
  std::string GetText(std::string_view path, std::string_view name) const;
  bool KeyExists(std::string_view path) const;
  size_t OpenHandles() const { return static_cast<const platform::StoreRegistry&>(inner()).OpenHandles(); }

 private:
  explicit MemoryUserRegistry(const platform::MemoryRegistry& store);

  platform::RegKey user_;  // HKEY_CURRENT_USER in the store
};

}  // namespace testsupport
