#include "platform/rpc/Ndr.h"

namespace platform::rpc {

void NdrWriter::Align(size_t boundary) {
  while (data_.size() % boundary != 0) data_.push_back(0);
}

void NdrWriter::U8(uint8_t v) { data_.push_back(v); }

void NdrWriter::U16(uint16_t v) {
  Align(2);
  data_.push_back(static_cast<uint8_t>(v));
  data_.push_back(static_cast<uint8_t>(v >> 8));
}

void NdrWriter::U32(uint32_t v) {
  Align(4);
  for (int shift = 0; shift < 32; shift += 8) data_.push_back(static_cast<uint8_t>(v >> shift));
}

void NdrWriter::Handle(const ContextHandle& handle) {
  Align(4);
  data_.insert(data_.end(), handle.begin(), handle.end());
}

void NdrWriter::Pointer(bool present) {
  if (!present) return U32(0);
  U32(nextReferent_);
  nextReferent_ += 4;
}

void NdrWriter::ConformantVaryingString(const std::vector<uint8_t>& utf16WithNul) {
  const auto count = static_cast<uint32_t>(utf16WithNul.size() / 2);
  U32(count);
  U32(0);
  U32(count);
  Bytes(utf16WithNul);
}

void NdrWriter::EmptyVaryingArray(uint32_t capacity) {
  U32(capacity);
  U32(0);
  U32(0);
}

void NdrWriter::Bytes(std::span<const uint8_t> bytes) { data_.insert(data_.end(), bytes.begin(), bytes.end()); }

bool NdrReader::Take(size_t size, size_t align) {
  if (failed_) return false;
  const size_t start = (pos_ + align - 1) / align * align;
  if (start > data_.size() || data_.size() - start < size) {
    failed_ = true;
    return false;
  }
  pos_ = start;
  return true;
}

void NdrReader::Align(size_t boundary) { Take(0, boundary); }

uint8_t NdrReader::U8() {
  if (!Take(1, 1)) return 0;
  return data_[pos_++];
}

uint16_t NdrReader::U16() {
  if (!Take(2, 2)) return 0;
  const auto v = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
  pos_ += 2;
  return v;
}

uint32_t NdrReader::U32() {
  if (!Take(4, 4)) return 0;
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | data_[pos_ + static_cast<size_t>(i)];
  pos_ += 4;
  return v;
}

ContextHandle NdrReader::Handle() {
  ContextHandle handle{};
  if (!Take(handle.size(), 4)) return handle;
  for (auto& b : handle) b = data_[pos_++];
  return handle;
}

std::vector<uint8_t> NdrReader::ConformantVaryingBytes(size_t elementSize) {
  const uint32_t max = U32();
  const uint32_t offset = U32();
  const uint32_t actual = U32();
  if (failed_ || offset > max || actual > max - offset) {
    failed_ = true;
    return {};
  }
  const size_t size = size_t{actual} * elementSize;
  if (!Take(size, 1)) return {};
  std::vector<uint8_t> bytes(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
                             data_.begin() + static_cast<std::ptrdiff_t>(pos_ + size));
  pos_ += size;
  return bytes;
}

}  // namespace platform::rpc
