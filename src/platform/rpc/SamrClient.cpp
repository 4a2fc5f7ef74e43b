#include "platform/rpc/SamrClient.h"

#include "platform/rpc/NdrStrings.h"

namespace platform::rpc {
namespace {

enum Opnum : uint16_t {
  kClose = 1,
  kLookupDomain = 5,
  kEnumDomains = 6,
  kOpenDomain = 7,
  kGetAliasMembership = 16,
  kLookupNames = 17,
  kLookupRids = 18,
  kOpenUser = 34,
  kGetGroupsForUser = 39,
  kConnect2 = 57,
};

constexpr uint32_t kMaximumAllowed = 0x02000000;
constexpr uint32_t kLookupArraySize = 1000;  // the size the interface gives its name and RID arrays
constexpr uint32_t kMaxSubAuthorities = 15;
constexpr uint32_t kMaxEntries = 20480;

constexpr uint32_t kStatusSomeNotMapped = 0x00000107;
constexpr uint32_t kStatusInvalidHandle = 0xC0000008;
constexpr uint32_t kStatusInvalidParameter = 0xC000000D;
constexpr uint32_t kStatusAccessDenied = 0xC0000022;
constexpr uint32_t kStatusNoSuchUser = 0xC0000064;
constexpr uint32_t kStatusNoneMapped = 0xC0000073;
constexpr uint32_t kStatusNoSuchDomain = 0xC00000DF;
constexpr WinError kErrorGenFailure = 31;

WinError FromNtStatus(uint32_t status) {
  switch (status) {
    case 0:
    case kStatusSomeNotMapped: return kErrorSuccess;
    case kStatusInvalidHandle: return kErrorInvalidHandle;
    case kStatusInvalidParameter: return kErrorInvalidParameter;
    case kStatusAccessDenied: return kErrorAccessDenied;
    case kStatusNoSuchUser:
    case kStatusNoneMapped: return kNerrUserNotFound;
    case kStatusNoSuchDomain: return kErrorNoSuchDomain;
    default: return kErrorGenFailure;
  }
}

// The final NTSTATUS of an output that must end right after it.
WinError Status(NdrReader& r) {
  const uint32_t status = r.U32();
  return r.Failed() || !r.AtEnd() ? kRpcBadStubData : FromNtStatus(status);
}

// dom_sid2: the sub-authority count first, as a conformant structure has it.
void WriteSid(NdrWriter& w, const Sid& sid) {
  w.U32(static_cast<uint32_t>(sid.subAuthorities.size()));
  w.U8(sid.revision);
  w.U8(static_cast<uint8_t>(sid.subAuthorities.size()));
  w.Bytes(sid.authority);
  for (const uint32_t sub : sid.subAuthorities) w.U32(sub);
}

Sid ReadSid(NdrReader& r, bool& bad) {
  Sid sid;
  const uint32_t count = r.U32();
  sid.revision = r.U8();
  if (r.U8() != count || count > kMaxSubAuthorities) {
    bad = true;
    return sid;
  }
  for (auto& b : sid.authority) b = r.U8();
  for (uint32_t i = 0; i < count; ++i) sid.subAuthorities.push_back(r.U32());
  return sid;
}

// samr_Ids: a count and the deferred array.
std::vector<uint32_t> ReadIds(NdrReader& r, bool& bad) {
  std::vector<uint32_t> ids;
  const uint32_t count = r.U32();
  if (!r.Pointer()) return ids;
  if (r.U32() != count || count > kMaxEntries) {
    bad = true;
    return ids;
  }
  for (uint32_t i = 0; i < count && !r.Failed(); ++i) ids.push_back(r.U32());
  return ids;
}

}  // namespace

Sid Sid::WithRid(uint32_t rid) const {
  Sid account = *this;
  account.subAuthorities.push_back(rid);
  return account;
}

WinError SamrClient::Call(uint16_t opnum, const NdrWriter& in, std::vector<uint8_t>& out) {
  out.clear();
  return transport_.Call(opnum, in.Data(), out);
}

WinError SamrClient::Connect(ContextHandle& server) {
  NdrWriter w;
  w.Pointer(false);  // system name: the one the pipe leads to
  w.U32(kMaximumAllowed);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kConnect2, w, out)) return e;
  NdrReader r(out);
  server = r.Handle();
  return Status(r);
}

WinError SamrClient::EnumDomains(const ContextHandle& server, std::vector<std::string>& names) {
  NdrWriter w;
  w.Handle(server);
  w.U32(0);  // resume handle
  w.U32(0xFFFFFFFF);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kEnumDomains, w, out)) return e;
  NdrReader r(out);
  r.U32();
  std::vector<std::string> read;
  if (r.Pointer()) {
    const uint32_t count = r.U32();
    if (r.Pointer()) {
      if (r.U32() != count || count > kMaxEntries) return kRpcBadStubData;
      std::vector<bool> present;
      for (uint32_t i = 0; i < count && !r.Failed(); ++i) {
        r.U32();  // index
        present.push_back(ReadCountedStringHeader(r));
      }
      for (const bool has : present) read.push_back(has ? ReadCountedStringBody(r) : "");
    }
  }
  r.U32();  // entries
  const WinError status = Status(r);
  if (status == kErrorSuccess) names = std::move(read);
  return status;
}

WinError SamrClient::LookupDomain(const ContextHandle& server, std::string_view name, Sid& sid) {
  NdrWriter w;
  w.Handle(server);
  WriteCountedStringHeader(w, name);
  WriteCountedStringBody(w, name);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kLookupDomain, w, out)) return e;
  NdrReader r(out);
  Sid read;
  bool bad = false;
  if (r.Pointer()) read = ReadSid(r, bad);
  if (bad) return kRpcBadStubData;
  const WinError status = Status(r);
  if (status == kErrorSuccess) sid = std::move(read);
  return status;
}

WinError SamrClient::OpenDomain(const ContextHandle& server, const Sid& sid, ContextHandle& domain) {
  NdrWriter w;
  w.Handle(server);
  w.U32(kMaximumAllowed);
  WriteSid(w, sid);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kOpenDomain, w, out)) return e;
  NdrReader r(out);
  domain = r.Handle();
  return Status(r);
}

WinError SamrClient::LookupName(const ContextHandle& domain, std::string_view name, uint32_t& rid) {
  NdrWriter w;
  w.Handle(domain);
  w.U32(1);
  w.U32(kLookupArraySize);
  w.U32(0);
  w.U32(1);
  WriteCountedStringHeader(w, name);
  WriteCountedStringBody(w, name);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kLookupNames, w, out)) return e;
  NdrReader r(out);
  bool bad = false;
  const auto rids = ReadIds(r, bad);
  ReadIds(r, bad);  // types
  const WinError status = Status(r);
  if (bad) return kRpcBadStubData;
  if (status != kErrorSuccess) return status;
  if (rids.size() != 1) return kRpcBadStubData;
  rid = rids.front();
  return kErrorSuccess;
}

WinError SamrClient::OpenUser(const ContextHandle& domain, uint32_t rid, ContextHandle& user) {
  NdrWriter w;
  w.Handle(domain);
  w.U32(kMaximumAllowed);
  w.U32(rid);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kOpenUser, w, out)) return e;
  NdrReader r(out);
  user = r.Handle();
  return Status(r);
}

WinError SamrClient::GetGroupsForUser(const ContextHandle& user, std::vector<uint32_t>& rids) {
  NdrWriter w;
  w.Handle(user);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kGetGroupsForUser, w, out)) return e;
  NdrReader r(out);
  std::vector<uint32_t> read;
  if (r.Pointer()) {
    const uint32_t count = r.U32();
    if (r.Pointer()) {
      if (r.U32() != count || count > kMaxEntries) return kRpcBadStubData;
      for (uint32_t i = 0; i < count && !r.Failed(); ++i) {
        read.push_back(r.U32());
        r.U32();  // attributes
      }
    }
  }
  const WinError status = Status(r);
  if (status == kErrorSuccess) rids = std::move(read);
  return status;
}

WinError SamrClient::GetAliasMembership(const ContextHandle& domain, const std::vector<Sid>& sids,
                                        std::vector<uint32_t>& rids) {
  NdrWriter w;
  w.Handle(domain);
  w.U32(static_cast<uint32_t>(sids.size()));
  w.Pointer(true);
  w.U32(static_cast<uint32_t>(sids.size()));
  for (size_t i = 0; i < sids.size(); ++i) w.Pointer(true);
  for (const Sid& sid : sids) WriteSid(w, sid);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kGetAliasMembership, w, out)) return e;
  NdrReader r(out);
  bool bad = false;
  auto read = ReadIds(r, bad);
  const WinError status = Status(r);
  if (bad) return kRpcBadStubData;
  if (status == kErrorSuccess) rids = std::move(read);
  return status;
}

WinError SamrClient::LookupRids(const ContextHandle& domain, const std::vector<uint32_t>& rids,
                                std::vector<std::string>& names) {
  names.clear();
  if (rids.empty()) return kErrorSuccess;
  if (rids.size() > kLookupArraySize) return kErrorInvalidParameter;
  NdrWriter w;
  w.Handle(domain);
  w.U32(static_cast<uint32_t>(rids.size()));
  w.U32(kLookupArraySize);
  w.U32(0);
  w.U32(static_cast<uint32_t>(rids.size()));
  for (const uint32_t rid : rids) w.U32(rid);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kLookupRids, w, out)) return e;
  NdrReader r(out);
  std::vector<std::string> read;
  const uint32_t count = r.U32();
  if (r.Pointer()) {
    if (r.U32() != count || count > kMaxEntries) return kRpcBadStubData;
    std::vector<bool> present;
    for (uint32_t i = 0; i < count && !r.Failed(); ++i) present.push_back(ReadCountedStringHeader(r));
    for (const bool has : present) read.push_back(has ? ReadCountedStringBody(r) : "");
  }
  bool bad = false;
  ReadIds(r, bad);  // types
  const WinError status = Status(r);
  if (bad) return kRpcBadStubData;
  if (status == kErrorSuccess) names = std::move(read);
  return status;
}

WinError SamrClient::Close(const ContextHandle& handle) {
  NdrWriter w;
  w.Handle(handle);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kClose, w, out)) return e;
  NdrReader r(out);
  r.Handle();
  return Status(r);
}

}  // namespace platform::rpc
