#include "tables/FieldValue.h"

#include <array>
#include <charconv>

#include "base/Utf8Text.h"

namespace tables {

namespace {
constexpr std::array<std::string_view, 7> kTypeNames = {"AutoInc", "Integer", "String", "Boolean",
                                                        "Date",    "DateTime", "Memo"};
}

std::string_view FieldTypeName(FieldType type) { return kTypeNames[static_cast<size_t>(type)]; }

std::optional<FieldType> FieldTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kTypeNames.size(); ++i)
    if (kTypeNames[i] == name) return static_cast<FieldType>(i);
  return std::nullopt;
}

ValueKind KindOf(FieldType type) {
  switch (type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
      return ValueKind::Integer;
    case FieldType::Boolean:
      return ValueKind::Boolean;
    case FieldType::Date:
    case FieldType::DateTime:
      return ValueKind::Date;
    case FieldType::String:
    case FieldType::Memo:
      break;
  }
  return ValueKind::Text;
}

std::string_view KindName(ValueKind kind) {
  static constexpr std::array<std::string_view, 5> kNames = {"empty", "integer", "boolean", "date", "text"};
  return kNames[static_cast<size_t>(kind)];
}

Value::Value(const ValueRef& ref) {
  switch (ref.Kind()) {
    case ValueKind::Null:
      break;
    case ValueKind::Integer:
      v_ = ref.AsInt();
      break;
    case ValueKind::Boolean:
      v_ = ref.AsBool();
      break;
    case ValueKind::Date:
      v_ = ref.AsDate();
      break;
    case ValueKind::Text:
      v_ = std::string(ref.AsText());
      break;
  }
}

int32_t Value::AsInt() const {
  const auto* p = std::get_if<int32_t>(&v_);
  return p ? *p : 0;
}
bool Value::AsBool() const {
  const auto* p = std::get_if<bool>(&v_);
  return p && *p;
}
base::DateTime Value::AsDate() const {
  const auto* p = std::get_if<base::DateTime>(&v_);
  return p ? *p : base::DateTime{};
}
std::string_view Value::AsText() const {
  const auto* p = std::get_if<std::string>(&v_);
  return p ? std::string_view(*p) : std::string_view();
}

ValueRef::ValueRef(const Value& v) {
  switch (v.Kind()) {
    case ValueKind::Null:
      break;
    case ValueKind::Integer:
      v_ = v.AsInt();
      break;
    case ValueKind::Boolean:
      v_ = v.AsBool();
      break;
    case ValueKind::Date:
      v_ = v.AsDate();
      break;
    case ValueKind::Text:
      v_ = v.AsText();
      break;
  }
}

int32_t ValueRef::AsInt() const {
  const auto* p = std::get_if<int32_t>(&v_);
  return p ? *p : 0;
}
bool ValueRef::AsBool() const {
  const auto* p = std::get_if<bool>(&v_);
  return p && *p;
}
base::DateTime ValueRef::AsDate() const {
  const auto* p = std::get_if<base::DateTime>(&v_);
  return p ? *p : base::DateTime{};
}
std::string_view ValueRef::AsText() const {
  const auto* p = std::get_if<std::string_view>(&v_);
  return p ? *p : std::string_view();
}

std::string ValueText(const ValueRef& value, FieldType type) {
  switch (value.Kind()) {
    case ValueKind::Null:
      return {};
    case ValueKind::Integer:
      return std::to_string(value.AsInt());
    case ValueKind::Boolean:
      return value.AsBool() ? "True" : "False";
    case ValueKind::Date:
      return type == FieldType::Date ? base::FormatDate(value.AsDate()) : base::FormatDateTime(value.AsDate());
    case ValueKind::Text:
      break;
  }
  return std::string(value.AsText());
}

std::optional<Value> ValueFromText(std::string_view text, FieldType type) {
  if (text.empty()) return Value();
  switch (KindOf(type)) {
    case ValueKind::Integer: {
      int32_t v = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
      return Value(v);
    }
    case ValueKind::Boolean:
      for (std::string_view t : {"true", "1", "yes"})
        if (base::EqualsIgnoreCase(text, t)) return Value(true);
      for (std::string_view f : {"false", "0", "no"})
        if (base::EqualsIgnoreCase(text, f)) return Value(false);
      return std::nullopt;
    case ValueKind::Date:
      if (auto date = base::ParseDateTime(text)) return Value(*date);
      return std::nullopt;
    case ValueKind::Null:
    case ValueKind::Text:
      break;
  }
  return Value(std::string(text));
}

}  // namespace tables
