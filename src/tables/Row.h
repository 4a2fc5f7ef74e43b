#pragma once
// One row of a table: its values in field order, kept in a single block of memory that
// never changes once the row is in a table (an edit makes a new block). Copies share the
// block, so a copy is cheap and stays valid whatever happens to the table afterwards.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "tables/FieldValue.h"

namespace tables {

// A row's identity inside its table, unique for the table's lifetime (unlike `ID`, which
// merged files may repeat).
struct Bookmark {
  uint64_t value = 0;
  friend auto operator<=>(const Bookmark&, const Bookmark&) = default;
};

class Row {
 public:
  Row() = default;
  Row(const Row& other);
  Row(Row&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  Row& operator=(Row other) noexcept;
  ~Row();

  // Builds a row for these fields from values in field order (missing trailing values are
  // empty). Text is cut to the field's size; a value of the wrong kind throws TableError.
  static Row Build(std::span<const Field> fields, std::span<const ValueRef> values);

  explicit operator bool() const { return block_ != nullptr; }
  Bookmark GetBookmark() const;
  // The auto-increment value (0 for a table without one).
  int32_t Id() const;
  size_t FieldCount() const;

  ValueKind KindAt(size_t field) const;
  bool IsNull(size_t field) const { return KindAt(field) == ValueKind::Null; }
  // The value, or 0 / false / day 0 / "" when the field is empty or holds another kind.
  int32_t Int(size_t field) const;
  bool Bool(size_t field) const;
  base::DateTime Date(size_t field) const;
  std::string_view Text(size_t field) const;
  // A view into this row's text: valid while this Row (or a copy) lives.
  ValueRef Ref(size_t field) const;
  Value Get(size_t field) const { return Value(Ref(field)); }

  // Same values in every field (identity aside).
  bool SameValues(const Row& other) const;

 private:
  friend class DataTable;
  struct Block;
  explicit Row(Block* block) : block_(block) {}

  // Gives the row its identity; the table does this while it owns the only copy.
  void SetIdentity(std::optional<size_t> autoIncField, int32_t id, Bookmark bookmark);
  bool IsShared() const;
  Row Clone() const;

  Block* block_ = nullptr;
};

}  // namespace tables
