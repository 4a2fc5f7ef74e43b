#pragma once
// The lab's network browser: providers in lab order, their domains and workgroups, the
// machines that are not hidden, and each machine's shares. A provider with an `error`
// fails to open with that code.
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/NetListings.h"
#include "platform/NetEnum.h"
#include "platform/lab/LabWorld.h"

namespace platform::lab {

class LabNetEnum final : public NetEnum {
 public:
  explicit LabNetEnum(std::shared_ptr<LabWorld> world) : world_(std::move(world)) {}

  WinError OpenEnum(uint32_t scope, uint32_t type, uint32_t usage, const NetResource* parent, EnumHandle& handle,
                    CallTimeout timeout) override;
  WinError EnumResource(EnumHandle handle, uint32_t maxEntries, std::vector<NetResource>& entries) override;
  WinError CloseEnum(EnumHandle handle) override;
  WinError GetLastError(ExtendedNetError& error) override;
  WinError GetProviderName(uint32_t netType, std::string& name) override;

 private:
  WinError List(const NetResource* parent, uint32_t usage, std::vector<NetResource>& entries);
  void SetExtendedError(ExtendedNetError error);

  std::shared_ptr<LabWorld> world_;
  NetListings listings_;
  std::mutex errorsMutex_;
  std::unordered_map<std::thread::id, ExtendedNetError> errors_;  // WNetGetLastError is per thread
};

}  // namespace platform::lab
