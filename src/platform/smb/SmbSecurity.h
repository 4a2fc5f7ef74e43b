#pragma once
// Accounts, SIDs and the primary domain of other machines over the lsarpc pipe: each call
// opens the machine's policy, asks, and closes it again, with the call's time-out and
// ending early on a stop request.
// This computer is a Linux machine, not a Windows one; it answers from what the tool was
// told about it (see the .cpp).
#include <memory>

#include "platform/Network.h"
#include "platform/Security.h"
#include "platform/smb/SmbSessions.h"

namespace platform::smb {

class SmbSecurity : public Security {
 public:
  SmbSecurity(std::shared_ptr<SmbSessions> sessions, LocalIdentity local);

  WinError LookupAccountName(std::string_view system, std::string_view account, AccountLookup& result,
                             CallTimeout timeout) override;
  WinError LookupAccountSid(std::string_view system, const Sid& sid, AccountLookup& result,
                            CallTimeout timeout) override;
  WinError QueryPrimaryDomain(std::string_view system, PrimaryDomainInfo& info, CallTimeout timeout) override;

 private:
  // Opens `system`'s policy with `access`, runs `call` on it and closes it.
  template <typename Call>
  WinError WithPolicy(std::string_view system, uint32_t access, CallTimeout timeout, Call call);

  const std::shared_ptr<SmbSessions> sessions_;
  const LocalIdentity local_;
};

}  // namespace platform::smb
