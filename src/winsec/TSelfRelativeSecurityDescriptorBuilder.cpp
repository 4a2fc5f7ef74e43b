#include "winsec/TSelfRelativeSecurityDescriptorBuilder.h"

#include <algorithm>

#include "base/LastError.h"
#include "platform/RegName.h"
#include "winsec/BinarySid.h"
#include "winsec/SidText.h"

namespace winsec {

namespace {

constexpr size_t kDescriptorHeaderSize = 20;  // SECURITY_DESCRIPTOR_RELATIVE
constexpr size_t kAclHeaderSize = 8;
constexpr size_t kMaxAclSize = 0xFFFF;
// Room the access list is given per account besides its SID: the entry's header and mask
// and a share of the list's header.
constexpr size_t kAclRoomPerAccount = 16;

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  out[at] = static_cast<uint8_t>(value);
  out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  Put16(out, at, value & 0xFFFF);
  Put16(out, at + 2, value >> 16);
}

}  // namespace

bool TSelfRelativeSecurityDescriptorBuilder::AddAllowedAccount(std::string_view accountName, uint32_t accessMask) {
  const bool known = std::any_of(allowed_.begin(), allowed_.end(),
                                 [&](const Allowed& a) { return platform::RegNameEquals(a.name, accountName); });
  if (known) return false;
  platform::AccountLookup found;
  if (const platform::WinError error = security_.LookupAccountName("", accountName, found)) {
    base::RecordError(error);
    return false;
  }
  if (!IsValidSid(found.sid)) {
    base::RecordErrorText(kInvalidSidStructure);
    return false;
  }
  allowed_.push_back({std::string(accountName), accessMask, std::move(found.sid)});
  return true;
}

bool TSelfRelativeSecurityDescriptorBuilder::Build(std::vector<uint8_t>& descriptor) const {
  size_t aclSize = 0;
  for (const Allowed& a : allowed_) aclSize += kAclRoomPerAccount + SidLength(a.sid);
  // Without an account the list has no room even for its header; a descriptor whose empty
  // list denies everyone everything is never what the caller meant.
  if (aclSize < kAclHeaderSize) {
    base::RecordError(platform::kErrorInsufficientBuffer);
    return false;
  }
  if (aclSize > kMaxAclSize) {
    base::RecordError(platform::kErrorInvalidParameter);
    return false;
  }

  std::vector<uint8_t> out(kDescriptorHeaderSize + aclSize, 0);
  out[0] = kSecurityDescriptorRevision;
  Put16(out, 2, kSeSelfRelative | kSeDaclPresent | kSeOwnerDefaulted | kSeGroupDefaulted);
  // Owner (4), group (8) and system list (12) stay 0: not present.
  Put32(out, 16, kDescriptorHeaderSize);

  const size_t acl = kDescriptorHeaderSize;
  out[acl] = kAclRevision;
  Put16(out, acl + 2, static_cast<uint32_t>(aclSize));
  Put16(out, acl + 4, static_cast<uint32_t>(allowed_.size()));
  size_t at = acl + kAclHeaderSize;
  for (const Allowed& a : allowed_) {
    std::vector<uint8_t> sid;
    AppendSidBytes(a.sid, sid);
    out[at] = kAccessAllowedAceType;
    out[at + 1] = 0;  // flags: not inherited
    Put16(out, at + 2, static_cast<uint32_t>(8 + sid.size()));
    Put32(out, at + 4, a.mask);
    std::copy(sid.begin(), sid.end(), out.begin() + static_cast<std::ptrdiff_t>(at + 8));
    at += 8 + sid.size();
  }
  descriptor = std::move(out);
  return true;
}

}  // namespace winsec
