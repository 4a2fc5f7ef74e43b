#pragma once
// The client side of the remote registry protocol (the winreg interface, MS-RRP): each
// call marshalled in NDR over an RpcTransport. Answers are the server's Win32 codes as
// they come, so a remote "2" is a local 2. Value data is in its stored form (strings
// UTF-16LE); names are UTF-8.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"
#include "platform/rpc/Ndr.h"
#include "platform/rpc/RpcTransport.h"

namespace platform::rpc {

inline constexpr RpcInterface kWinregInterface{"winreg", "338cd001-2244-31f1-aaaa-900038001003", 1, 0};

class WinregClient {
 public:
  explicit WinregClient(RpcTransport& transport) : transport_(transport) {}

  // OpenHKLM / OpenHKU (the roots another machine serves); 6 for any other root.
  WinError OpenRoot(HKey root, RegSam access, ContextHandle& handle);
  WinError OpenKey(const ContextHandle& parent, std::string_view subKey, RegSam access, ContextHandle& handle);
  WinError CreateKey(const ContextHandle& parent, std::string_view subKey, RegSam access,
                     std::span<const uint8_t> securityDescriptor, ContextHandle& handle, bool* created);
  WinError DeleteKey(const ContextHandle& parent, std::string_view subKey);
  WinError CloseKey(const ContextHandle& handle);
  WinError EnumKey(const ContextHandle& handle, uint32_t index, std::string& name);
  WinError EnumValue(const ContextHandle& handle, uint32_t index, RegValue& value);
  // Counts and maximum lengths as the server gives them (name lengths in UTF-16 units,
  // data in bytes).
  WinError QueryInfoKey(const ContextHandle& handle, RegKeyInfo& info);
  WinError QueryValue(const ContextHandle& handle, std::string_view valueName, RegData& data);
  WinError SetValue(const ContextHandle& handle, std::string_view valueName, const RegData& data);

 private:
  WinError Call(uint16_t opnum, const NdrWriter& in, std::vector<uint8_t>& out);

  RpcTransport& transport_;
};

}  // namespace platform::rpc
