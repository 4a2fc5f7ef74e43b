#include "platform/rpc/LsarpcClient.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "platform/rpc/NdrStrings.h"

namespace platform::rpc {
namespace {

enum Opnum : uint16_t {
  kLsarClose = 0,
  kLsarQueryInformationPolicy = 7,
  kLsarLookupNames = 14,
  kLsarLookupSids = 15,
  kLsarOpenPolicy2 = 44,
};

constexpr uint16_t kPolicyPrimaryDomainInformation = 3;
constexpr uint16_t kLookupAllNames = 1;  // LsapLookupWksta: every domain the machine knows
// The most entries the interface lets an answer list.
constexpr uint32_t kMaxEntries = 1000;
constexpr uint32_t kMaxSubAuthorities = 15;

constexpr uint32_t kStatusNoneMapped = 0xC0000073;
constexpr uint32_t kStatusSomeNotMapped = 0x00000107;

constexpr WinError kErrorInvalidFunction = 1;
constexpr WinError kErrorSomeNotMapped = 1301;
constexpr WinError kErrorInvalidSid = 1337;
constexpr WinError kErrorCantAccessDomainInfo = 1351;
constexpr WinError kErrorNoSuchDomain = 1355;
constexpr WinError kErrorNoResources = 1450;
constexpr WinError kErrorMrMidNotFound = 317;  // what the system answers for a status it has no code for

struct Domain {
  std::string name;
  std::optional<Sid> sid;
};

void WriteSid(NdrWriter& w, const Sid& sid) {
  const auto count = static_cast<uint32_t>(sid.subAuthorities.size());
  w.U32(count);
  w.U8(sid.revision);
  w.U8(static_cast<uint8_t>(count));
  for (const uint8_t b : sid.authority) w.U8(b);
  for (const uint32_t sub : sid.subAuthorities) w.U32(sub);
}

std::optional<Sid> ReadSid(NdrReader& r) {
  const uint32_t conformance = r.U32();
  Sid sid;
  sid.revision = r.U8();
  const uint8_t count = r.U8();
  for (auto& b : sid.authority) b = r.U8();
  if (r.Failed() || count != conformance || count > kMaxSubAuthorities) return std::nullopt;
  for (uint8_t i = 0; i < count; ++i) sid.subAuthorities.push_back(r.U32());
  return sid;
}

// The referenced domains of a lookup's answer; nullopt when they do not decode.
std::optional<std::vector<Domain>> ReadReferencedDomains(NdrReader& r) {
  std::vector<Domain> domains;
  if (!r.Pointer()) return domains;
  const uint32_t count = r.U32();
  const bool listed = r.Pointer();
  r.U32();  // max size
  if (!listed) return domains;
  const uint32_t max = r.U32();
  if (r.Failed() || max > kMaxEntries || count > max) return std::nullopt;
  std::vector<std::pair<bool, bool>> present(max);
  for (auto& [hasName, hasSid] : present) {
    hasName = ReadCountedStringHeader(r);
    hasSid = r.Pointer();
  }
  for (const auto& [hasName, hasSid] : present) {
    Domain& domain = domains.emplace_back();
    if (hasName) domain.name = ReadCountedStringBody(r);
    if (hasSid && !(domain.sid = ReadSid(r))) return std::nullopt;
  }
  domains.resize(count);
  return domains;
}

}  // namespace

WinError LsaNtStatusToWinError(uint32_t ntStatus) {
  switch (ntStatus) {
    case 0: return kErrorSuccess;
    case kStatusSomeNotMapped: return kErrorSomeNotMapped;
    case kStatusNoneMapped: return kErrorNoneMapped;
    case 0xC0000002: return kErrorInvalidFunction;        // STATUS_NOT_IMPLEMENTED
    case 0xC0000003:                                      // STATUS_INVALID_INFO_CLASS
    case 0xC000000D: return kErrorInvalidParameter;       // STATUS_INVALID_PARAMETER
    case 0xC0000008: return kErrorInvalidHandle;          // STATUS_INVALID_HANDLE
    case 0xC0000017: return kErrorNotEnoughMemory;        // STATUS_NO_MEMORY
    case 0xC0000022: return kErrorAccessDenied;           // STATUS_ACCESS_DENIED
    case 0xC0000078: return kErrorInvalidSid;             // STATUS_INVALID_SID
    case 0xC000009A: return kErrorNoResources;            // STATUS_INSUFFICIENT_RESOURCES
    case 0xC00000BB: return kErrorNotSupported;           // STATUS_NOT_SUPPORTED
    case 0xC00000DA: return kErrorCantAccessDomainInfo;   // STATUS_CANT_ACCESS_DOMAIN_INFO
    case 0xC00000DF: return kErrorNoSuchDomain;           // STATUS_NO_SUCH_DOMAIN
    default: return kErrorMrMidNotFound;
  }
}

WinError LsarpcClient::Call(uint16_t opnum, const NdrWriter& in, std::vector<uint8_t>& out) {
  out.clear();
  return transport_.Call(opnum, in.Data(), out);
}

namespace {

// The call's NTSTATUS in its Win32 form; 1783 for an answer that does not end with it.
WinError Status(NdrReader& r) {
  const uint32_t status = r.U32();
  return r.Failed() || !r.AtEnd() ? kRpcBadStubData : LsaNtStatusToWinError(status);
}

}  // namespace

WinError LsarpcClient::OpenPolicy(uint32_t access, ContextHandle& policy) {
  NdrWriter w;
  w.Pointer(false);  // system name: the pipe already leads there
  // Object attributes, all unused: their length, root, name, attributes, descriptor, QoS.
  w.U32(24);
  w.Pointer(false);
  w.Pointer(false);
  w.U32(0);
  w.Pointer(false);
  w.Pointer(false);
  w.U32(access);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kLsarOpenPolicy2, w, out)) return e;
  NdrReader r(out);
  policy = r.Handle();
  return Status(r);
}

WinError LsarpcClient::Close(const ContextHandle& policy) {
  NdrWriter w;
  w.Handle(policy);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kLsarClose, w, out)) return e;
  NdrReader r(out);
  r.Handle();
  return Status(r);
}

WinError LsarpcClient::QueryPrimaryDomain(const ContextHandle& policy, PrimaryDomainInfo& info) {
  NdrWriter w;
  w.Handle(policy);
  w.U16(kPolicyPrimaryDomainInformation);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kLsarQueryInformationPolicy, w, out)) return e;
  NdrReader r(out);
  PrimaryDomainInfo found;
  if (r.Pointer()) {
    if (r.U16() != kPolicyPrimaryDomainInformation) return kRpcBadStubData;
    r.Align(4);  // the union's arm
    const bool hasName = ReadCountedStringHeader(r);
    const bool hasSid = r.Pointer();
    if (hasName) found.name = ReadCountedStringBody(r);
    if (hasSid && !(found.sid = ReadSid(r))) return kRpcBadStubData;
  }
  const WinError status = Status(r);
  if (status == kErrorSuccess) info = std::move(found);
  return status;
}

WinError LsarpcClient::LookupName(const ContextHandle& policy, std::string_view account, AccountLookup& result) {
  // The name's byte count must fit the string's 16-bit lengths.
  if (Utf8ToUtf16Le(account).size() > 0xFFFE) return kErrorInvalidParameter;
  NdrWriter w;
  w.Handle(policy);
  w.U32(1);  // one name
  w.U32(1);
  WriteCountedStringHeader(w, account);
  WriteCountedStringBody(w, account);
  w.U32(0);  // no translated SIDs yet
  w.Pointer(false);
  w.U16(kLookupAllNames);
  w.U32(0);  // mapped count
  std::vector<uint8_t> out;
  if (const WinError e = Call(kLsarLookupNames, w, out)) return e;
  NdrReader r(out);
  const auto domains = ReadReferencedDomains(r);
  if (!domains) return kRpcBadStubData;
  struct Translated {
    uint16_t use = 0;
    uint32_t rid = 0;
    uint32_t index = 0;
  };
  std::vector<Translated> translated;
  const uint32_t count = r.U32();
  if (r.Pointer()) {
    const uint32_t max = r.U32();
    if (r.Failed() || max > kMaxEntries || count > max) return kRpcBadStubData;
    for (uint32_t i = 0; i < max; ++i) {
      r.Align(4);
      Translated& t = translated.emplace_back();
      t.use = r.U16();
      t.rid = r.U32();
      t.index = r.U32();
    }
  }
  r.U32();  // mapped count
  const WinError status = Status(r);
  if (status != kErrorSuccess) return status;
  if (translated.empty()) return kErrorNoneMapped;
  const Translated& t = translated.front();
  const auto use = static_cast<SidNameUse>(t.use);
  if (use == SidNameUse::kUnknown || use == SidNameUse::kInvalid) return kErrorNoneMapped;
  if (t.index >= domains->size() || !(*domains)[t.index].sid) return kRpcBadStubData;
  AccountLookup found;
  found.sid = *(*domains)[t.index].sid;
  // A domain's own name maps to the domain's SID; an account's is the domain's and its RID.
  if (use != SidNameUse::kDomain) found.sid.subAuthorities.push_back(t.rid);
  if (found.sid.subAuthorities.size() > kMaxSubAuthorities) return kRpcBadStubData;
  found.referencedDomain = (*domains)[t.index].name;
  found.name = std::string(account.substr(account.find('\\') + 1));
  found.use = use;
  result = std::move(found);
  return kErrorSuccess;
}

WinError LsarpcClient::LookupSid(const ContextHandle& policy, const Sid& sid, AccountLookup& result) {
  if (sid.subAuthorities.size() > kMaxSubAuthorities) return kErrorInvalidSid;
  NdrWriter w;
  w.Handle(policy);
  w.U32(1);  // one SID, behind a pointer in a list of pointers
  w.Pointer(true);
  w.U32(1);
  w.Pointer(true);
  WriteSid(w, sid);
  w.U32(0);  // no translated names yet
  w.Pointer(false);
  w.U16(kLookupAllNames);
  w.U32(0);  // mapped count
  std::vector<uint8_t> out;
  if (const WinError e = Call(kLsarLookupSids, w, out)) return e;
  NdrReader r(out);
  const auto domains = ReadReferencedDomains(r);
  if (!domains) return kRpcBadStubData;
  struct Translated {
    uint16_t use = 0;
    bool hasName = false;
    uint32_t index = 0;
    std::string name;
  };
  std::vector<Translated> translated;
  const uint32_t count = r.U32();
  if (r.Pointer()) {
    const uint32_t max = r.U32();
    if (r.Failed() || max > kMaxEntries || count > max) return kRpcBadStubData;
    for (uint32_t i = 0; i < max; ++i) {
      r.Align(4);
      Translated& t = translated.emplace_back();
      t.use = r.U16();
      r.Align(4);
      t.hasName = ReadCountedStringHeader(r);
      t.index = r.U32();
    }
    for (Translated& t : translated)
      if (t.hasName) t.name = ReadCountedStringBody(r);
  }
  r.U32();  // mapped count
  const WinError status = Status(r);
  if (status != kErrorSuccess) return status;
  if (translated.empty()) return kErrorNoneMapped;
  const Translated& t = translated.front();
  const auto use = static_cast<SidNameUse>(t.use);
  if (use == SidNameUse::kUnknown || use == SidNameUse::kInvalid) return kErrorNoneMapped;
  AccountLookup found;
  found.sid = sid;
  found.name = t.name;
  if (t.index < domains->size()) found.referencedDomain = (*domains)[t.index].name;
  found.use = use;
  result = std::move(found);
  return kErrorSuccess;
}

}  // namespace platform::rpc
