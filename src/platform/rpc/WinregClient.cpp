#include "platform/rpc/WinregClient.h"

#include "platform/Utf.h"

namespace platform::rpc {
namespace {

enum Opnum : uint16_t {
  kOpenHKLM = 2,
  kOpenHKU = 4,
  kCloseKey = 5,
  kCreateKey = 6,
  kDeleteKey = 7,
  kEnumKey = 9,
  kEnumValue = 10,
  kOpenKey = 15,
  kQueryInfoKey = 16,
  kQueryValue = 17,
  kSetValue = 22,
};

// Room offered for a returned name: key names have at most 255 characters, value names
// 16383, each with its NUL (sizes in bytes).
constexpr uint16_t kKeyNameRoom = 2 * 256;
constexpr uint16_t kValueNameRoom = 2 * 16384;
// Data room offered first; a larger value is asked again with the size the server names.
constexpr uint32_t kFirstDataRoom = 64 * 1024;
// The largest value the protocol carries (the range of the data's size).
constexpr uint32_t kMaxDataRoom = 0x4000000;

// The room to offer after ERROR_MORE_DATA: the size the server names, or twice the room
// when it names none larger (Samba answers with the size it was offered).
uint32_t NextRoom(uint32_t room, uint32_t named) {
  const uint32_t doubled = room > kMaxDataRoom / 2 ? kMaxDataRoom : room * 2;
  return named > room && named <= kMaxDataRoom ? named : doubled;
}

std::vector<uint8_t> Utf16WithNul(std::string_view text) {
  auto utf16 = Utf8ToUtf16Le(text);
  utf16.push_back(0);
  utf16.push_back(0);
  return utf16;
}

// winreg_String: length and size in bytes with the NUL, then the string deferred.
void WriteString(NdrWriter& w, std::string_view text) {
  const auto utf16 = Utf16WithNul(text);
  w.U16(static_cast<uint16_t>(utf16.size()));
  w.U16(static_cast<uint16_t>(utf16.size()));
  w.Pointer(true);
  w.ConformantVaryingString(utf16);
}

// A name buffer (winreg_StringBuf / winreg_ValNameBuf) the server fills.
void WriteNameBuffer(NdrWriter& w, uint16_t room) {
  w.U16(0);
  w.U16(room);
  w.Pointer(true);
  w.EmptyVaryingArray(room / 2);
}

std::string ReadNameBuffer(NdrReader& r) {
  r.U16();
  r.U16();
  if (!r.Pointer()) return {};
  const auto utf16 = r.ConformantVaryingBytes(2);
  size_t units = 0;
  while (units * 2 + 1 < utf16.size() && (utf16[units * 2] | utf16[units * 2 + 1]) != 0) ++units;
  return Utf16LeToUtf8(utf16.data(), units * 2);
}

// The final status of a stub output that must end right after it.
// The type, data, size and length that EnumValue and QueryValue ask for, with `room`
// bytes offered for the data.
void WriteDataBuffers(NdrWriter& w, uint32_t room) {
  w.Pointer(true);
  w.U32(0);  // type
  w.Pointer(true);
  w.EmptyVaryingArray(room);
  w.Pointer(true);
  w.U32(room);  // size
  w.Pointer(true);
  w.U32(0);  // length
}

// Reads what WriteDataBuffers asked for into `data`; returns the size the server named.
uint32_t ReadDataBuffers(NdrReader& r, RegData& data) {
  if (r.Pointer()) data.type = r.U32();
  if (r.Pointer()) data.bytes = r.ConformantVaryingBytes(1);
  uint32_t size = 0;
  if (r.Pointer()) size = r.U32();
  if (r.Pointer()) r.U32();
  return size;
}

WinError Status(NdrReader& r) {
  const WinError status = r.U32();
  return r.Failed() || !r.AtEnd() ? kRpcBadStubData : status;
}

WinError FitsLength(std::string_view text) {
  // A name's UTF-16 length with its NUL must fit the 16-bit byte count.
  return Utf8ToUtf16Le(text).size() + 2 > 0xFFFF ? kErrorInvalidParameter : kErrorSuccess;
}

}  // namespace

WinError WinregClient::Call(uint16_t opnum, const NdrWriter& in, std::vector<uint8_t>& out) {
  out.clear();
  return transport_.Call(opnum, in.Data(), out);
}

WinError WinregClient::OpenRoot(HKey root, RegSam access, ContextHandle& handle) {
  Opnum opnum;
  if (root == kHkeyLocalMachine) {
    opnum = kOpenHKLM;
  } else if (root == kHkeyUsers) {
    opnum = kOpenHKU;
  } else {
    return kErrorInvalidHandle;
  }
  NdrWriter w;
  w.Pointer(false);  // system name: unused by servers
  w.U32(access);
  std::vector<uint8_t> out;
  if (const WinError e = Call(opnum, w, out)) return e;
  NdrReader r(out);
  handle = r.Handle();
  return Status(r);
}

WinError WinregClient::OpenKey(const ContextHandle& parent, std::string_view subKey, RegSam access,
                               ContextHandle& handle) {
  if (const WinError e = FitsLength(subKey)) return e;
  NdrWriter w;
  w.Handle(parent);
  WriteString(w, subKey);
  w.U32(0);  // options
  w.U32(access);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kOpenKey, w, out)) return e;
  NdrReader r(out);
  handle = r.Handle();
  return Status(r);
}

WinError WinregClient::CreateKey(const ContextHandle& parent, std::string_view subKey, RegSam access,
                                 std::span<const uint8_t> securityDescriptor, ContextHandle& handle, bool* created) {
  if (const WinError e = FitsLength(subKey)) return e;
  NdrWriter w;
  w.Handle(parent);
  WriteString(w, subKey);
  WriteString(w, "");  // class
  w.U32(0);            // options: non-volatile
  w.U32(access);
  w.Pointer(!securityDescriptor.empty());
  if (!securityDescriptor.empty()) {
    const auto size = static_cast<uint32_t>(securityDescriptor.size());
    w.U32(12);  // the length of a SECURITY_ATTRIBUTES on the caller's side
    w.Pointer(true);
    w.U32(size);
    w.U32(size);
    w.U8(0);  // not inherited
    w.U32(size);
    w.U32(0);
    w.U32(size);
    w.Bytes(securityDescriptor);
  }
  w.Pointer(true);
  w.U32(0);  // action taken
  std::vector<uint8_t> out;
  if (const WinError e = Call(kCreateKey, w, out)) return e;
  NdrReader r(out);
  handle = r.Handle();
  uint32_t action = 0;
  if (r.Pointer()) action = r.U32();
  const WinError status = Status(r);
  if (status == kErrorSuccess && created) *created = action == 1;
  return status;
}

WinError WinregClient::DeleteKey(const ContextHandle& parent, std::string_view subKey) {
  if (const WinError e = FitsLength(subKey)) return e;
  NdrWriter w;
  w.Handle(parent);
  WriteString(w, subKey);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kDeleteKey, w, out)) return e;
  NdrReader r(out);
  return Status(r);
}

WinError WinregClient::CloseKey(const ContextHandle& handle) {
  NdrWriter w;
  w.Handle(handle);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kCloseKey, w, out)) return e;
  NdrReader r(out);
  r.Handle();
  return Status(r);
}

WinError WinregClient::EnumKey(const ContextHandle& handle, uint32_t index, std::string& name) {
  NdrWriter w;
  w.Handle(handle);
  w.U32(index);
  WriteNameBuffer(w, kKeyNameRoom);
  // Servers insist on a class and a time to fill in, though neither is wanted here.
  w.Pointer(true);
  w.U16(0);
  w.U16(0);
  w.Pointer(false);
  w.Pointer(true);
  w.U32(0);  // a FILETIME: two 32-bit halves
  w.U32(0);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kEnumKey, w, out)) return e;
  NdrReader r(out);
  std::string found = ReadNameBuffer(r);
  if (r.Pointer()) ReadNameBuffer(r);
  if (r.Pointer()) {
    r.U32();
    r.U32();
  }
  const WinError status = Status(r);
  if (status == kErrorSuccess) name = std::move(found);
  return status;
}

WinError WinregClient::EnumValue(const ContextHandle& handle, uint32_t index, RegValue& value) {
  uint32_t room = kFirstDataRoom;
  for (;;) {
    NdrWriter w;
    w.Handle(handle);
    w.U32(index);
    WriteNameBuffer(w, kValueNameRoom);
    WriteDataBuffers(w, room);
    std::vector<uint8_t> out;
    if (const WinError e = Call(kEnumValue, w, out)) return e;
    NdrReader r(out);
    RegValue found;
    found.name = ReadNameBuffer(r);
    const uint32_t size = ReadDataBuffers(r, found.data);
    const WinError status = Status(r);
    if (status == kErrorMoreData && room < kMaxDataRoom) {
      room = NextRoom(room, size);
      continue;
    }
    if (status == kErrorSuccess) value = std::move(found);
    return status;
  }
}

WinError WinregClient::QueryInfoKey(const ContextHandle& handle, RegKeyInfo& info) {
  NdrWriter w;
  w.Handle(handle);
  w.U16(0);  // class: none asked for
  w.U16(0);
  w.Pointer(false);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kQueryInfoKey, w, out)) return e;
  NdrReader r(out);
  r.U16();
  r.U16();
  if (r.Pointer()) r.ConformantVaryingBytes(2);
  RegKeyInfo found;
  found.subKeys = r.U32();
  found.maxSubKeyLen = r.U32();
  r.U32();  // longest class
  found.values = r.U32();
  found.maxValueNameLen = r.U32();
  found.maxValueLen = r.U32();
  r.U32();  // security descriptor size
  r.U32();  // last write time
  r.U32();
  const WinError status = Status(r);
  if (status == kErrorSuccess) info = found;
  return status;
}

WinError WinregClient::QueryValue(const ContextHandle& handle, std::string_view valueName, RegData& data) {
  if (const WinError e = FitsLength(valueName)) return e;
  uint32_t room = kFirstDataRoom;
  for (;;) {
    NdrWriter w;
    w.Handle(handle);
    WriteString(w, valueName);
    WriteDataBuffers(w, room);
    std::vector<uint8_t> out;
    if (const WinError e = Call(kQueryValue, w, out)) return e;
    NdrReader r(out);
    RegData found;
    const uint32_t size = ReadDataBuffers(r, found);
    const WinError status = Status(r);
    if (status == kErrorMoreData && room < kMaxDataRoom) {
      room = NextRoom(room, size);
      continue;
    }
    if (status == kErrorSuccess) data = std::move(found);
    return status;
  }
}

WinError WinregClient::SetValue(const ContextHandle& handle, std::string_view valueName, const RegData& data) {
  if (const WinError e = FitsLength(valueName)) return e;
  if (data.bytes.size() > kMaxDataRoom) return kErrorInvalidParameter;
  const auto size = static_cast<uint32_t>(data.bytes.size());
  NdrWriter w;
  w.Handle(handle);
  WriteString(w, valueName);
  w.U32(data.type);
  w.U32(size);  // the data: a conformant array behind a reference pointer
  w.Bytes(data.bytes);
  w.U32(size);
  std::vector<uint8_t> out;
  if (const WinError e = Call(kSetValue, w, out)) return e;
  NdrReader r(out);
  return Status(r);
}

}  // namespace platform::rpc
