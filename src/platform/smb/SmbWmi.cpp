#include "platform/smb/SmbWmi.h"

namespace platform::smb {

WinError SmbWmi::Connect(std::string_view /*machine*/, std::string_view /*user*/, std::string_view /*password*/,
                         WmiService& service, std::string& message, CallTimeout /*timeout*/) {
  service = WmiService{};
  message.clear();
  return kRpcServerUnavailable;
}

WinError SmbWmi::FirstObject(WmiService /*service*/, std::string_view /*query*/, std::optional<WmiObject>& object,
                             std::string& message) {
  object.reset();
  message = SystemMessage(kErrorInvalidHandle);
  return kErrorInvalidHandle;
}

void SmbWmi::Close(WmiService /*service*/) {}

}  // namespace platform::smb
