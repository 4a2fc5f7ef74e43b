#pragma once
// WMI as the smb backend answers it: WMI travels over DCOM, which this backend does not
// speak, so no machine's WMI can be reached. Connect fails as for a machine whose WMI does
// not answer (1722 with no WMI message), which the machine facts show as not available.
#include "platform/Wmi.h"

namespace platform::smb {

class SmbWmi final : public Wmi {
 public:
  WinError Connect(std::string_view machine, std::string_view user, std::string_view password, WmiService& service,
                   std::string& message, CallTimeout timeout = kDefaultCallTimeout) override;
  // No service is ever connected: every handle is unknown (6).
  WinError FirstObject(WmiService service, std::string_view query, std::optional<WmiObject>& object,
                       std::string& message) override;
  void Close(WmiService service) override;
};

}  // namespace platform::smb
