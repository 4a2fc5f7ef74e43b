#pragma once
// The fields of a table and the values they hold.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/DateTime.h"

namespace tables {

enum class FieldType : uint8_t { AutoInc, Integer, String, Boolean, Date, DateTime, Memo };

// The type's name as table files store it: "AutoInc", "Integer", "String", ...
std::string_view FieldTypeName(FieldType type);
std::optional<FieldType> FieldTypeFromName(std::string_view name);

struct Field {
  std::string name;
  FieldType type = FieldType::String;
  int32_t size = 0;   // String: the most characters it keeps; 0 for the other types
  std::string label;  // display label; empty shows the name

  const std::string& Caption() const { return label.empty() ? name : label; }
  friend bool operator==(const Field&, const Field&) = default;
};

// Everything a table is made from.
struct TableLayout {
  std::string name;  // the table's component name, e.g. "tbStatusQueue"
  std::vector<Field> fields;
  int32_t firstId = 1;  // the first auto-increment value
};

// A table's errors: a value that does not fit its field, an unknown field name, ...
class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ValueKind : uint8_t { Null, Integer, Boolean, Date, Text };

// What each field type holds (AutoInc and Integer hold integers, Date and DateTime dates,
// String and Memo text).
ValueKind KindOf(FieldType type);
std::string_view KindName(ValueKind kind);

class ValueRef;

// A field value that owns its text.
class Value {
 public:
  Value() = default;
  Value(int32_t v) : v_(v) {}
  Value(bool v) : v_(v) {}
  Value(base::DateTime v) : v_(v) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(std::string_view v) : v_(std::string(v)) {}
  Value(const char* v) : v_(std::string(v)) {}
  explicit Value(const ValueRef& ref);

  ValueKind Kind() const { return static_cast<ValueKind>(v_.index()); }
  bool IsNull() const { return v_.index() == 0; }
  // The value, or 0 / false / day 0 / "" when it holds another kind or none.
  int32_t AsInt() const;
  bool AsBool() const;
  base::DateTime AsDate() const;
  std::string_view AsText() const;

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::monostate, int32_t, bool, base::DateTime, std::string> v_;
};

// A field value that only looks at text owned elsewhere: cheap to hand to a table, which
// copies what it keeps. Valid as long as the text it was made from.
class ValueRef {
 public:
  ValueRef() = default;
  ValueRef(int32_t v) : v_(v) {}
  ValueRef(bool v) : v_(v) {}
  ValueRef(base::DateTime v) : v_(v) {}
  ValueRef(std::string_view v) : v_(v) {}
  ValueRef(const std::string& v) : v_(std::string_view(v)) {}
  ValueRef(const char* v) : v_(std::string_view(v)) {}
  ValueRef(const Value& v);
  ValueRef(std::nullopt_t) {}

  ValueKind Kind() const { return static_cast<ValueKind>(v_.index()); }
  bool IsNull() const { return v_.index() == 0; }
  int32_t AsInt() const;
  bool AsBool() const;
  base::DateTime AsDate() const;
  std::string_view AsText() const;

 private:
  std::variant<std::monostate, int32_t, bool, base::DateTime, std::string_view> v_;
};

// The value as text, the way exports and views show it: integers in decimal, "True" /
// "False", dates as FormatDate or FormatDateTime by the field's type, empty for null.
std::string ValueText(const ValueRef& value, FieldType type);

// Reads a value for a field of this type from its text form (as ValueText writes it;
// booleans also as "1"/"0"/"yes"/"no", any letter case). Empty text is null. Nullopt when
// the text is no value of that type.
std::optional<Value> ValueFromText(std::string_view text, FieldType type);

}  // namespace tables
