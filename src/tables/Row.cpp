#include "tables/Row.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "base/Utf8Text.h"

namespace tables {

// The block: this header, then one 8-byte slot per field, one kind byte per field, then
// the text of every text field. A text slot holds the text's offset and length.
struct Row::Block {
  std::atomic<uint32_t> refs{1};
  uint32_t fieldCount = 0;
  uint32_t textSize = 0;
  int32_t id = 0;
  uint64_t bookmark = 0;

  unsigned char* Slots() { return reinterpret_cast<unsigned char*>(this) + sizeof(Block); }
  const unsigned char* Slots() const { return reinterpret_cast<const unsigned char*>(this) + sizeof(Block); }
  uint8_t* Kinds() { return Slots() + 8 * fieldCount; }
  const uint8_t* Kinds() const { return Slots() + 8 * fieldCount; }
  char* Text() { return reinterpret_cast<char*>(Kinds() + fieldCount); }
  const char* Text() const { return reinterpret_cast<const char*>(Kinds() + fieldCount); }

  uint64_t Slot(size_t i) const {
    uint64_t v;
    std::memcpy(&v, Slots() + 8 * i, 8);
    return v;
  }
  void SetSlot(size_t i, uint64_t v) { std::memcpy(Slots() + 8 * i, &v, 8); }

  static Block* Allocate(size_t fieldCount, size_t textSize) {
    void* memory = ::operator new(sizeof(Block) + 9 * fieldCount + textSize);
    auto* block = new (memory) Block;
    block->fieldCount = static_cast<uint32_t>(fieldCount);
    block->textSize = static_cast<uint32_t>(textSize);
    return block;
  }
  static void Free(Block* block) {
    block->~Block();
    ::operator delete(block);
  }
};

static_assert(sizeof(int32_t) <= 8 && sizeof(double) == 8);

Row::Row(const Row& other) : block_(other.block_) {
  if (block_) block_->refs.fetch_add(1, std::memory_order_relaxed);
}

Row& Row::operator=(Row other) noexcept {
  std::swap(block_, other.block_);
  return *this;
}

Row::~Row() {
  if (block_ && block_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) Block::Free(block_);
}

Row Row::Build(std::span<const Field> fields, std::span<const ValueRef> values) {
  if (values.size() > fields.size()) throw TableError("more values than fields");
  // First pass: check kinds and measure the text to keep.
  size_t textSize = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    const ValueRef& v = values[i];
    if (v.IsNull()) continue;
    const Field& f = fields[i];
    if (v.Kind() != KindOf(f.type))
      throw TableError("the field \"" + f.name + "\" (" + std::string(FieldTypeName(f.type)) +
                       ") cannot hold a " + std::string(KindName(v.Kind())) + " value");
    if (v.Kind() == ValueKind::Text) {
      const std::string_view text = f.type == FieldType::String
                                        ? base::Utf8Prefix(v.AsText(), static_cast<size_t>(std::max(f.size, 0)))
                                        : v.AsText();
      textSize += text.size();
    }
  }
  if (textSize > std::numeric_limits<uint32_t>::max()) throw TableError("a row's text is larger than 4 GiB");

  Block* block = Block::Allocate(fields.size(), textSize);
  Row row(block);
  std::memset(block->Slots(), 0, 9 * fields.size());  // slots zero, kinds Null
  uint32_t offset = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    const ValueRef& v = values[i];
    uint64_t slot = 0;
    switch (v.Kind()) {
      case ValueKind::Null:
        continue;
      case ValueKind::Integer:
        slot = static_cast<uint32_t>(v.AsInt());
        break;
      case ValueKind::Boolean:
        slot = v.AsBool() ? 1 : 0;
        break;
      case ValueKind::Date: {
        const double days = v.AsDate().days;
        std::memcpy(&slot, &days, 8);
        break;
      }
      case ValueKind::Text: {
        const Field& f = fields[i];
        const std::string_view text = f.type == FieldType::String
                                          ? base::Utf8Prefix(v.AsText(), static_cast<size_t>(std::max(f.size, 0)))
                                          : v.AsText();
        if (!text.empty()) std::memcpy(block->Text() + offset, text.data(), text.size());
        slot = (uint64_t{offset} << 32) | static_cast<uint32_t>(text.size());
        offset += static_cast<uint32_t>(text.size());
        break;
      }
    }
    block->SetSlot(i, slot);
    block->Kinds()[i] = static_cast<uint8_t>(v.Kind());
  }
  return row;
}

Bookmark Row::GetBookmark() const { return Bookmark{block_ ? block_->bookmark : 0}; }
int32_t Row::Id() const { return block_ ? block_->id : 0; }
size_t Row::FieldCount() const { return block_ ? block_->fieldCount : 0; }

ValueKind Row::KindAt(size_t field) const {
  if (!block_ || field >= block_->fieldCount) return ValueKind::Null;
  return static_cast<ValueKind>(block_->Kinds()[field]);
}

int32_t Row::Int(size_t field) const {
  return KindAt(field) == ValueKind::Integer ? static_cast<int32_t>(static_cast<uint32_t>(block_->Slot(field))) : 0;
}

bool Row::Bool(size_t field) const { return KindAt(field) == ValueKind::Boolean && block_->Slot(field) != 0; }

base::DateTime Row::Date(size_t field) const {
  if (KindAt(field) != ValueKind::Date) return {};
  const uint64_t slot = block_->Slot(field);
  double days;
  std::memcpy(&days, &slot, 8);
  return {days};
}

std::string_view Row::Text(size_t field) const {
  if (KindAt(field) != ValueKind::Text) return {};
  const uint64_t slot = block_->Slot(field);
  return {block_->Text() + (slot >> 32), static_cast<size_t>(slot & 0xFFFFFFFFu)};
}

ValueRef Row::Ref(size_t field) const {
  switch (KindAt(field)) {
    case ValueKind::Null:
      break;
    case ValueKind::Integer:
      return Int(field);
    case ValueKind::Boolean:
      return Bool(field);
    case ValueKind::Date:
      return Date(field);
    case ValueKind::Text:
      return Text(field);
  }
  return {};
}

bool Row::SameValues(const Row& other) const {
  if (block_ == other.block_) return true;  // copies of one row: views compare every row they hold
  if (FieldCount() != other.FieldCount()) return false;
  for (size_t i = 0; i < FieldCount(); ++i) {
    if (KindAt(i) != other.KindAt(i)) return false;
    if (KindAt(i) == ValueKind::Text ? Text(i) != other.Text(i) : block_->Slot(i) != other.block_->Slot(i))
      return false;
  }
  return true;
}

void Row::SetIdentity(std::optional<size_t> autoIncField, int32_t id, Bookmark bookmark) {
  block_->bookmark = bookmark.value;
  block_->id = id;
  if (autoIncField && *autoIncField < block_->fieldCount) {
    block_->SetSlot(*autoIncField, static_cast<uint32_t>(id));
    block_->Kinds()[*autoIncField] = static_cast<uint8_t>(ValueKind::Integer);
  }
}

bool Row::IsShared() const { return block_ && block_->refs.load(std::memory_order_acquire) > 1; }

Row Row::Clone() const {
  if (!block_) return {};
  const size_t size = sizeof(Block) + 9 * block_->fieldCount + block_->textSize;
  Block* copy = Block::Allocate(block_->fieldCount, block_->textSize);
  std::memcpy(reinterpret_cast<unsigned char*>(copy) + sizeof(Block), block_->Slots(), size - sizeof(Block));
  copy->id = block_->id;
  copy->bookmark = block_->bookmark;
  return Row(copy);
}

}  // namespace tables
