#pragma once
// A Registry in front of another that makes chosen calls fail with chosen codes, for tests
// of how callers meet the failures a registry gives only now and then: a key that cannot
// be opened, a denied write, a machine that refuses the connection.
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/Registry.h"

namespace testsupport {

class FaultInjectingRegistry : public platform::Registry {
 public:
  // The calls that can be made to fail; kEnum stands for EnumKey, EnumValue and QueryInfoKey.
  enum class Call { kConnect, kOpen, kCreate, kDelete, kEnum, kQuery, kSet, kCount };

  explicit FaultInjectingRegistry(std::shared_ptr<platform::Registry> inner) : inner_(std::move(inner)) {}

  // From now on every `call` answers `code` without reaching the registry behind; 0 lets
  // the calls through again.
  void Fail(Call call, platform::WinError code) { faults_[static_cast<size_t>(call)] = code; }
  // Connections to `machine` (plain or \\UNC, any case) answer `code`; 0 lets them through.
  void FailConnect(std::string_view machine, platform::WinError code);

  platform::Registry& inner() const { return *inner_; }

  platform::WinError ConnectRegistry(std::string_view machine, platform::HKey root, platform::HKey& result,
                                     platform::CallTimeout timeout) override;
  platform::WinError OpenKey(platform::HKey parent, std::string_view subKey, platform::RegSam access,
                             platform::HKey& result) override;
  platform::WinError CreateKey(platform::HKey parent, std::string_view subKey, platform::RegSam access,
                               std::span<const uint8_t> securityDescriptor, platform::HKey& result,
                               bool* created) override;
  platform::WinError DeleteKey(platform::HKey parent, std::string_view subKey) override;
  platform::WinError CloseKey(platform::HKey key) override { return inner_->CloseKey(key); }
  platform::WinError EnumKey(platform::HKey key, uint32_t index, std::string& name) override;
  platform::WinError EnumValue(platform::HKey key, uint32_t index, platform::RegValue& value) override;
  platform::WinError QueryInfoKey(platform::HKey key, platform::RegKeyInfo& info) override;
  platform::WinError QueryValue(platform::HKey key, std::string_view valueName, platform::RegData& data) override;
  platform::WinError SetValue(platform::HKey key, std::string_view valueName, const platform::RegData& data) override;
  std::string ComputerName() const override { return inner_->ComputerName(); }

 private:
  platform::WinError Fault(Call call) const { return faults_[static_cast<size_t>(call)]; }

  const std::shared_ptr<platform::Registry> inner_;
  std::array<std::atomic<platform::WinError>, static_cast<size_t>(Call::kCount)> faults_{};
  mutable std::mutex mutex_;                           // guards refused_
  std::map<std::string, platform::WinError> refused_;  // by folded plain name
};

}  // namespace testsupport
