#include "tables/TableFilter.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "base/Utf8Text.h"

namespace tables {

namespace {

constexpr int kMaxDepth = 200;
constexpr int kMaxConditions = 2000;  // keeps the tree shallow enough to walk recursively

enum class Tok { End, Word, Text, Number, LParen, RParen, Op };

struct Token {
  Tok type = Tok::End;
  std::string text;  // a word as written (or the bracketed name), a literal's content, an operator
  size_t pos = 0;    // 1-based column, for messages
  bool bracketed = false;
};

std::string Where(size_t pos) { return " at column " + std::to_string(pos); }

bool IsWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (true) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
    Token t;
    t.pos = i + 1;
    if (i >= s.size()) {
      tokens.push_back(t);
      return tokens;
    }
    const char c = s[i];
    if (c == '(' || c == ')') {
      t.type = c == '(' ? Tok::LParen : Tok::RParen;
      ++i;
    } else if (c == '\'') {
      t.type = Tok::Text;
      ++i;
      while (true) {
        if (i >= s.size()) throw FilterError("filter: text without its closing quote" + Where(t.pos));
        if (s[i] == '\'') {
          if (i + 1 < s.size() && s[i + 1] == '\'') {
            t.text += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        t.text += s[i++];
      }
    } else if (c == '[') {
      const size_t end = s.find(']', i);
      if (end == std::string_view::npos) throw FilterError("filter: field name without its closing ]" + Where(t.pos));
      t.type = Tok::Word;
      t.bracketed = true;
      t.text = s.substr(i + 1, end - i - 1);
      i = end + 1;
    } else if (IsWordStart(c)) {
      t.type = Tok::Word;
      while (i < s.size() && (IsWordStart(s[i]) || IsDigit(s[i]))) t.text += s[i++];
    } else if (IsDigit(c) || ((c == '-' || c == '.') && i + 1 < s.size() && (IsDigit(s[i + 1]) || s[i + 1] == '.'))) {
      t.type = Tok::Number;
      t.text += s[i++];
      while (i < s.size() && (IsDigit(s[i]) || s[i] == '.')) t.text += s[i++];
    } else if (c == '<' || c == '>' || c == '=' || c == '!') {
      t.type = Tok::Op;
      t.text += s[i++];
      if (i < s.size() && (s[i] == '=' || (c == '<' && s[i] == '>'))) t.text += s[i++];
      if (t.text == "!") throw FilterError("filter: unknown operator \"!\"" + Where(t.pos));
    } else {
      throw FilterError("filter: unexpected character '" + std::string(1, c) + "'" + Where(t.pos));
    }
    tokens.push_back(std::move(t));
  }
}

// A value while comparing: integers and dates compare as numbers.
struct Scalar {
  ValueKind kind = ValueKind::Null;
  double number = 0;
  bool flag = false;
  std::string_view text;
  std::string owned;  // text made by UPPER() or LOWER()
  FieldType type = FieldType::Memo;
};

enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like };

std::string TextOf(const Scalar& s) {
  switch (s.kind) {
    case ValueKind::Null:
      return {};
    case ValueKind::Text:
      return std::string(s.text);
    case ValueKind::Boolean:
      return s.flag ? "True" : "False";
    case ValueKind::Date:
      return s.type == FieldType::Date ? base::FormatDate({s.number}) : base::FormatDateTime({s.number});
    case ValueKind::Integer:
      break;
  }
  if (std::trunc(s.number) == s.number && std::fabs(s.number) < 1e15)
    return std::to_string(static_cast<long long>(s.number));
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, s.number);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

}  // namespace

struct Operand {
  enum class Kind { Field, Literal, Upper, Lower } kind = Kind::Literal;
  size_t field = 0;
  FieldType fieldType = FieldType::Memo;
  Scalar literal;  // owns its text in `owned`
  std::unique_ptr<Operand> inner;

  ValueKind StaticKind() const {
    switch (kind) {
      case Kind::Field:
        return KindOf(fieldType);
      case Kind::Literal:
        return literal.kind;
      case Kind::Upper:
      case Kind::Lower:
        break;
    }
    return ValueKind::Text;
  }

  void Eval(const Row& row, Scalar& out) const {
    switch (kind) {
      case Kind::Field: {
        out.type = fieldType;
        out.kind = row.KindAt(field);
        switch (out.kind) {
          case ValueKind::Integer:
            out.number = row.Int(field);
            break;
          case ValueKind::Date:
            out.number = row.Date(field).days;
            break;
          case ValueKind::Boolean:
            out.flag = row.Bool(field);
            break;
          case ValueKind::Text:
            out.text = row.Text(field);
            break;
          case ValueKind::Null:
            break;
        }
        return;
      }
      case Kind::Literal:
        out.kind = literal.kind;
        out.number = literal.number;
        out.flag = literal.flag;
        out.text = literal.owned;
        out.type = literal.type;
        return;
      case Kind::Upper:
      case Kind::Lower: {
        Scalar value;
        inner->Eval(row, value);
        out.kind = value.kind == ValueKind::Null ? ValueKind::Null : ValueKind::Text;
        out.owned = kind == Kind::Upper ? base::Utf8Upper(TextOf(value)) : base::Utf8Lower(TextOf(value));
        out.text = out.owned;
        return;
      }
    }
  }
};

struct TableFilter::Node {
  enum class Type { And, Or, Not, Compare, IsNull } type = Type::Compare;
  Op op = Op::Eq;
  bool negate = false;  // NOT LIKE, IS NOT NULL
  std::unique_ptr<Node> left, right;
  std::unique_ptr<Operand> a, b;
};

namespace {

using Node = TableFilter::Node;

bool WordIs(const Token& t, std::string_view keyword) {
  return t.type == Tok::Word && !t.bracketed && base::EqualsIgnoreCase(t.text, keyword);
}

class Parser {
 public:
  Parser(std::vector<Token> tokens, const std::vector<Field>& fields) : tokens_(std::move(tokens)), fields_(fields) {}

  std::unique_ptr<Node> ParseAll() {
    auto node = ParseOr(0);
    if (Peek().type != Tok::End) throw FilterError("filter: unexpected \"" + Peek().text + "\"" + Where(Peek().pos));
    return node;
  }

 private:
  const Token& Peek() const { return tokens_[index_]; }
  const Token& Take() { return tokens_[index_ < tokens_.size() - 1 ? index_++ : index_]; }

  static void CheckDepth(int depth, const Token& t) {
    if (depth > kMaxDepth) throw FilterError("filter: nested too deeply" + Where(t.pos));
  }

  std::unique_ptr<Node> ParseOr(int depth) {
    auto left = ParseAnd(depth);
    while (WordIs(Peek(), "OR")) {
      Take();
      auto node = std::make_unique<Node>();
      node->type = Node::Type::Or;
      node->left = std::move(left);
      node->right = ParseAnd(depth);
      left = std::move(node);
    }
    return left;
  }

  std::unique_ptr<Node> ParseAnd(int depth) {
    auto left = ParseNot(depth);
    while (WordIs(Peek(), "AND")) {
      Take();
      auto node = std::make_unique<Node>();
      node->type = Node::Type::And;
      node->left = std::move(left);
      node->right = ParseNot(depth);
      left = std::move(node);
    }
    return left;
  }

  std::unique_ptr<Node> ParseNot(int depth) {
    CheckDepth(depth, Peek());
    if (WordIs(Peek(), "NOT")) {
      Take();
      auto node = std::make_unique<Node>();
      node->type = Node::Type::Not;
      node->left = ParseNot(depth + 1);
      return node;
    }
    if (Peek().type == Tok::LParen) {
      Take();
      auto inner = ParseOr(depth + 1);
      Expect(Tok::RParen, "\")\"");
      return inner;
    }
    return ParseComparison(depth);
  }

  std::unique_ptr<Node> ParseComparison(int depth) {
    if (++conditions_ > kMaxConditions) throw FilterError("filter: too many conditions" + Where(Peek().pos));
    auto node = std::make_unique<Node>();
    node->a = ParseOperand(depth);
    const Token& t = Take();
    if (WordIs(t, "IS")) {
      node->type = Node::Type::IsNull;
      if (WordIs(Peek(), "NOT")) {
        Take();
        node->negate = true;
      }
      if (!WordIs(Take(), "NULL")) throw FilterError("filter: IS must be followed by NULL or NOT NULL" + Where(t.pos));
      return node;
    }
    if (WordIs(t, "NOT")) {
      if (!WordIs(Take(), "LIKE")) throw FilterError("filter: NOT must be followed by LIKE here" + Where(t.pos));
      node->negate = true;
      node->op = Op::Like;
    } else if (WordIs(t, "LIKE")) {
      node->op = Op::Like;
    } else if (t.type == Tok::Op) {
      static const std::pair<std::string_view, Op> kOps[] = {{"=", Op::Eq},  {"<>", Op::Ne}, {"!=", Op::Ne},
                                                             {"<", Op::Lt},  {">", Op::Gt},  {"<=", Op::Le},
                                                             {">=", Op::Ge}, {"==", Op::Eq}};
      bool found = false;
      for (const auto& [text, op] : kOps)
        if (t.text == text) node->op = op, found = true;
      if (!found) throw FilterError("filter: unknown operator \"" + t.text + "\"" + Where(t.pos));
    } else {
      throw FilterError("filter: expected a comparison operator" + Where(t.pos));
    }
    node->b = ParseOperand(depth);
    if (node->op != Op::Like) {
      Coerce(*node->a, node->b->StaticKind(), *node->b);
      Coerce(*node->b, node->a->StaticKind(), *node->a);
    }
    return node;
  }

  std::unique_ptr<Operand> ParseOperand(int depth) {
    CheckDepth(depth, Peek());
    const Token t = Take();
    auto operand = std::make_unique<Operand>();
    switch (t.type) {
      case Tok::Text:
        operand->literal.kind = ValueKind::Text;
        operand->literal.owned = t.text;
        return operand;
      case Tok::Number: {
        double number = 0;
        const auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), number);
        if (ec != std::errc() || end != t.text.data() + t.text.size())
          throw FilterError("filter: \"" + t.text + "\" is not a number" + Where(t.pos));
        operand->literal.kind = ValueKind::Integer;
        operand->literal.number = number;
        return operand;
      }
      case Tok::Word:
        break;
      default:
        throw FilterError("filter: expected a field name or a value" + Where(t.pos));
    }
    if (!t.bracketed) {
      if (WordIs(t, "TRUE") || WordIs(t, "FALSE")) {
        operand->literal.kind = ValueKind::Boolean;
        operand->literal.flag = WordIs(t, "TRUE");
        return operand;
      }
      if (WordIs(t, "NULL")) return operand;  // a literal without a value
      if ((WordIs(t, "UPPER") || WordIs(t, "LOWER")) && Peek().type == Tok::LParen) {
        operand->kind = WordIs(t, "UPPER") ? Operand::Kind::Upper : Operand::Kind::Lower;
        Take();
        operand->inner = ParseOperand(depth + 1);
        Expect(Tok::RParen, "\")\"");
        return operand;
      }
    }
    for (size_t i = 0; i < fields_.size(); ++i)
      if (base::EqualsIgnoreCase(fields_[i].name, t.text)) {
        operand->kind = Operand::Kind::Field;
        operand->field = i;
        operand->fieldType = fields_[i].type;
        return operand;
      }
    throw FilterError("filter: unknown field \"" + t.text + "\"" + Where(t.pos));
  }

  // Reads a literal as the kind of what it is compared with, once, before any row.
  static void Coerce(Operand& literal, ValueKind target, const Operand& other) {
    Scalar& s = literal.literal;
    if (literal.kind != Operand::Kind::Literal || s.kind == ValueKind::Null || s.kind == target ||
        other.kind == Operand::Kind::Literal)
      return;
    const bool bothNumeric = (s.kind == ValueKind::Integer || s.kind == ValueKind::Date) &&
                             (target == ValueKind::Integer || target == ValueKind::Date);
    if (bothNumeric) return;
    const std::string text = s.kind == ValueKind::Text ? s.owned : TextOf(s);
    const FieldType type = other.kind == Operand::Kind::Field ? other.fieldType : FieldType::Memo;
    switch (target) {
      case ValueKind::Text:
        s.owned = text;
        break;
      case ValueKind::Integer: {
        double number = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (ec != std::errc() || end != text.data() + text.size())
          throw FilterError("filter: '" + text + "' is not a number");
        s.number = number;
        break;
      }
      case ValueKind::Date: {
        const auto date = base::ParseDateTime(text);
        if (!date) throw FilterError("filter: '" + text + "' is not a date");
        s.number = date->days;
        break;
      }
      case ValueKind::Boolean: {
        const auto value = ValueFromText(text, FieldType::Boolean);
        if (!value || value->IsNull()) throw FilterError("filter: '" + text + "' is not TRUE or FALSE");
        s.flag = value->AsBool();
        break;
      }
      case ValueKind::Null:
        return;
    }
    s.kind = target;
    s.type = type;
  }

  void Expect(Tok type, const char* what) {
    const Token& t = Take();
    if (t.type != type) throw FilterError(std::string("filter: expected ") + what + Where(t.pos));
  }

  std::vector<Token> tokens_;
  size_t index_ = 0;
  int conditions_ = 0;
  const std::vector<Field>& fields_;
};

int CompareText(std::string_view a, std::string_view b, bool caseInsensitive) {
  if (!caseInsensitive) return a.compare(b);
  return base::Utf8Lower(a).compare(base::Utf8Lower(b));
}

bool Evaluate(const Node& node, const Row& row, bool ci) {
  switch (node.type) {
    case Node::Type::And:
      return Evaluate(*node.left, row, ci) && Evaluate(*node.right, row, ci);
    case Node::Type::Or:
      return Evaluate(*node.left, row, ci) || Evaluate(*node.right, row, ci);
    case Node::Type::Not:
      return !Evaluate(*node.left, row, ci);
    case Node::Type::IsNull: {
      Scalar x;
      node.a->Eval(row, x);
      return (x.kind == ValueKind::Null) != node.negate;
    }
    case Node::Type::Compare:
      break;
  }
  Scalar x, y;
  node.a->Eval(row, x);
  node.b->Eval(row, y);
  if (x.kind == ValueKind::Null || y.kind == ValueKind::Null) return false;
  if (node.op == Op::Like) {
    const std::string text = TextOf(x), pattern = TextOf(y);
    const bool match = ci ? LikeMatch(base::Utf8Lower(text), base::Utf8Lower(pattern)) : LikeMatch(text, pattern);
    return match != node.negate;
  }
  const auto numeric = [](const Scalar& s) { return s.kind == ValueKind::Integer || s.kind == ValueKind::Date; };
  int c;
  if (numeric(x) && numeric(y))
    c = x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
  else if (x.kind == ValueKind::Boolean && y.kind == ValueKind::Boolean)
    c = int{x.flag} - int{y.flag};
  else if (x.kind == ValueKind::Text && y.kind == ValueKind::Text)
    c = CompareText(x.text, y.text, ci);
  else
    c = CompareText(TextOf(x), TextOf(y), ci);
  switch (node.op) {
    case Op::Eq:
      return c == 0;
    case Op::Ne:
      return c != 0;
    case Op::Lt:
      return c < 0;
    case Op::Gt:
      return c > 0;
    case Op::Le:
      return c <= 0;
    case Op::Ge:
      return c >= 0;
    case Op::Like:
      break;
  }
  return false;
}

}  // namespace

TableFilter::TableFilter(std::string_view expression, const std::vector<Field>& fields, bool caseInsensitive)
    : caseInsensitive_(caseInsensitive) {
  root_ = Parser(Tokenize(expression), fields).ParseAll();
}

TableFilter::~TableFilter() = default;

bool TableFilter::Matches(const Row& row) const { return Evaluate(*root_, row, caseInsensitive_); }

bool LikeMatch(std::string_view text, std::string_view pattern) {
  // Iterative matching with one back-tracking point: the last % seen.
  size_t t = 0, p = 0;
  size_t starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '%') {
      starP = ++p;
      starT = t;
      continue;
    }
    if (p < pattern.size()) {
      size_t pNext = p, tNext = t;
      const char32_t pc = base::NextUtf8Char(pattern, pNext);
      const char32_t tc = base::NextUtf8Char(text, tNext);
      if (pc == U'_' || pc == tc) {
        p = pNext;
        t = tNext;
        continue;
      }
    }
    if (starP == std::string_view::npos) return false;
    p = starP;
    base::NextUtf8Char(text, starT);
    t = starT;
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  return p == pattern.size();
}

}  // namespace tables
