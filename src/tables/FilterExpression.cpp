#include "tables/FilterExpression.h"

#include <array>
#include <cmath>

#include "base/Utf8Text.h"

namespace tables {

namespace {

constexpr std::array<std::string_view, 10> kKeywords = {"AND",  "OR",    "NOT",   "IS",    "NULL",
                                                        "LIKE", "TRUE",  "FALSE", "UPPER", "LOWER"};

bool IsPlainName(std::string_view name) {
  if (name.empty()) return false;
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!letter(name[0])) return false;
  for (const char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  for (std::string_view keyword : kKeywords)
    if (base::EqualsIgnoreCase(name, keyword)) return false;
  return true;
}

std::string FieldName(const std::string& name) {
  if (IsPlainName(name)) return name;
  if (name.find(']') != std::string::npos)
    throw FilterError("filter: the field name \"" + name + "\" cannot be written in a filter");
  return "[" + name + "]";
}

std::string Quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

// A date of a date-only field is written without its time unless it has one.
std::string DateText(base::DateTime date, FieldType type) {
  const bool wholeDay = std::floor(date.days) == date.days;
  return Quoted(type == FieldType::Date && wholeDay ? base::FormatDate(date) : base::FormatDateTime(date));
}

std::string ValueLiteral(const Value& value, FieldType type, bool upper) {
  switch (value.Kind()) {
    case ValueKind::Null:
      return "NULL";
    case ValueKind::Integer:
      return std::to_string(value.AsInt());
    case ValueKind::Boolean:
      return value.AsBool() ? "TRUE" : "FALSE";
    case ValueKind::Date:
      return DateText(value.AsDate(), type);
    case ValueKind::Text:
      break;
  }
  return upper ? "UPPER(" + Quoted(value.AsText()) + ")" : Quoted(value.AsText());
}

std::string_view OperatorText(FilterOperator op) {
  switch (op) {
    case FilterOperator::Equal: return " = ";
    case FilterOperator::NotEqual: return " <> ";
    case FilterOperator::Less: return " < ";
    case FilterOperator::Greater: return " > ";
    case FilterOperator::LessOrEqual: return " <= ";
    case FilterOperator::GreaterOrEqual: return " >= ";
    case FilterOperator::Like: return " LIKE ";
    case FilterOperator::NotLike: return " NOT LIKE ";
    case FilterOperator::IsNull: return " IS NULL";
    case FilterOperator::IsNotNull: break;
  }
  return " IS NOT NULL";
}

const Field& FindField(const std::vector<Field>& fields, const std::string& name) {
  for (const Field& f : fields)
    if (f.name == name) return f;
  for (const Field& f : fields)
    if (base::EqualsIgnoreCase(f.name, name)) return f;
  throw FilterError("filter: unknown field \"" + name + "\"");
}

class Writer {
 public:
  Writer(const std::vector<Field>& fields, bool caseInsensitive) : fields_(fields), caseInsensitive_(caseInsensitive) {}

  // The group's items joined, without parentheses around them; empty when it has none.
  std::string Group(const FilterGroup& group) const {
    std::string out;
    for (const FilterItem& item : group.items) {
      std::string text;
      bool negated = false;
      if (const auto* condition = std::get_if<FilterCondition>(&item.item)) {
        text = Condition(*condition);
        negated = condition->negated;
      } else {
        const FilterGroup& nested = std::get<FilterGroup>(item.item);
        text = Group(nested);
        if (text.empty()) continue;
        text = "(" + text + ")";
        negated = nested.negated;
      }
      if (negated) text = "NOT (" + text + ")";
      if (!out.empty()) out += group.join == FilterJoin::And ? " AND " : " OR ";
      out += text;
    }
    return out;
  }

 private:
  std::string Condition(const FilterCondition& c) const {
    const Field& field = FindField(fields_, c.field);
    const bool textField = KindOf(field.type) == ValueKind::Text;
    const bool upper = caseInsensitive_ && textField;
    std::string out = "(";
    out += upper ? "UPPER(" + FieldName(field.name) + ")" : FieldName(field.name);
    out += OperatorText(c.op);
    if (c.op != FilterOperator::IsNull && c.op != FilterOperator::IsNotNull) out += ValueLiteral(c.value, field.type, upper);
    return out + ")";
  }

  const std::vector<Field>& fields_;
  bool caseInsensitive_;
};

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string WriteFilterExpression(const FilterGroup& group, const std::vector<Field>& fields, bool caseInsensitive) {
  const std::string text = Writer(fields, caseInsensitive).Group(group);
  return group.negated && !text.empty() ? "NOT (" + text + ")" : text;
}

std::optional<FilterCondition> FilterConditionFromText(std::string_view text, const Field& field) {
  text = Trimmed(text);
  if (text.empty()) return std::nullopt;
  // Longest operators first.
  static constexpr std::pair<std::string_view, FilterOperator> kOperators[] = {
      {"<>", FilterOperator::NotEqual}, {"<=", FilterOperator::LessOrEqual}, {">=", FilterOperator::GreaterOrEqual},
      {"=", FilterOperator::Equal},     {"<", FilterOperator::Less},         {">", FilterOperator::Greater}};
  std::optional<FilterOperator> op;
  for (const auto& [symbol, candidate] : kOperators)
    if (text.starts_with(symbol)) {
      op = candidate;
      text = Trimmed(text.substr(symbol.size()));
      break;
    }
  if (text.empty()) return std::nullopt;

  const bool textField = KindOf(field.type) == ValueKind::Text;
  const bool pattern = textField && text.find_first_of("%_") != std::string_view::npos;
  FilterCondition condition{field.name, op.value_or(FilterOperator::Equal), Value(text), false};
  if (textField) {
    if (!op) condition = {field.name, FilterOperator::Like, Value(pattern ? std::string(text) : std::string(text) + "%")};
    else if (*op == FilterOperator::NotEqual && pattern) condition.op = FilterOperator::NotLike;
    return condition;
  }
  std::optional<Value> value = ValueFromText(text, field.type);
  if (!value) throw FilterError("filter: '" + std::string(text) + "' is not a value of the field \"" + field.name + "\"");
  condition.value = std::move(*value);
  return condition;
}

}  // namespace tables
