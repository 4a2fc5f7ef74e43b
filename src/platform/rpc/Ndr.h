#pragma once
// NDR (transfer syntax 2.0, little-endian) as DCE/RPC stubs marshal their parameters:
// aligned integers, unique pointers, conformant and varying arrays, context handles.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::rpc {

// A context handle (policy_handle): 20 opaque bytes the server hands out.
using ContextHandle = std::array<uint8_t, 20>;

class NdrWriter {
 public:
  void U8(uint8_t v);
  void U16(uint16_t v);
  void U32(uint32_t v);
  void Handle(const ContextHandle& handle);
  // A unique pointer's referent id: a fresh non-zero number, or 0 for a null pointer.
  void Pointer(bool present);
  // UTF-16LE bytes with a terminating NUL as a [string] array: max, offset, actual, data.
  void ConformantVaryingString(const std::vector<uint8_t>& utf16WithNul);
  // An empty buffer the server may fill: max count `capacity`, offset 0, actual 0.
  void EmptyVaryingArray(uint32_t capacity);
  void Bytes(std::span<const uint8_t> bytes);
  void Align(size_t boundary);
  const std::vector<uint8_t>& Data() const { return data_; }

 private:
  std::vector<uint8_t> data_;
  uint32_t nextReferent_ = 0x00020000;
};

// Reads a stub's output; any read past the end or malformed count sets Failed() and
// returns zeros from then on, so a decoder checks once at the end.
class NdrReader {
 public:
  explicit NdrReader(std::span<const uint8_t> data) : data_(data) {}
  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  ContextHandle Handle();
  // A unique pointer: true when its referent follows.
  bool Pointer() { return U32() != 0; }
  // A varying array of `elementSize`-byte elements (max, offset, actual, data); the bytes.
  std::vector<uint8_t> ConformantVaryingBytes(size_t elementSize);
  void Align(size_t boundary);
  bool Failed() const { return failed_; }
  bool AtEnd() const { return pos_ == data_.size(); }

 private:
  bool Take(size_t size, size_t align);

  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace platform::rpc
