#include "tables/GroupedRows.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "tables/AnsiCollation.h"

namespace tables {

namespace {

bool IsEmpty(const ValueRef& v) { return v.IsNull() || (v.Kind() == ValueKind::Text && v.AsText().empty()); }

template <typename T>
int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// A date read from a damaged file may be NaN; it sorts before every other date so that
// the order stays total.
int CompareDays(double a, double b) {
  const bool nanA = std::isnan(a), nanB = std::isnan(b);
  if (nanA || nanB) return nanA == nanB ? 0 : (nanA ? -1 : 1);
  return Sign(a, b);
}

void CheckField(size_t field, const std::vector<Field>& fields) {
  if (field >= fields.size())
    throw TableError("the grid layout names field " + std::to_string(field) + " of a table with " +
                     std::to_string(fields.size()) + " fields");
}

// Each row's place in the order of one field: rows whose values compare equal share a
// rank. Text is ranked through sort keys of its distinct values, kept end to end in one
// buffer, so that sorting compares bytes instead of decoding text again and again.
std::vector<uint32_t> TextRanks(std::span<const Row> rows, size_t field) {
  std::unordered_map<std::string_view, uint32_t> distinct;
  std::vector<uint32_t> valueOf(rows.size());
  std::string keyBytes;
  std::vector<size_t> keyEnds;  // the key of distinct value v ends at keyEnds[v]
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string_view text = rows[i].Text(field);
    const auto [it, added] = distinct.try_emplace(text, static_cast<uint32_t>(keyEnds.size()));
    if (added) {
      if (!text.empty()) AppendAnsiSortKey(keyBytes, text);  // empty text: the empty key, first
      keyEnds.push_back(keyBytes.size());
    }
    valueOf[i] = it->second;
  }
  const auto key = [&](uint32_t v) {
    const size_t begin = v == 0 ? 0 : keyEnds[v - 1];
    return std::string_view(keyBytes).substr(begin, keyEnds[v] - begin);
  };
  std::vector<uint32_t> byKey(keyEnds.size());
  std::iota(byKey.begin(), byKey.end(), 0u);
  std::sort(byKey.begin(), byKey.end(), [&](uint32_t x, uint32_t y) { return key(x) < key(y); });
  std::vector<uint32_t> rankOf(byKey.size());
  uint32_t rank = 0;
  for (size_t k = 0; k < byKey.size(); ++k) {
    if (k > 0 && key(byKey[k]) != key(byKey[k - 1])) ++rank;
    rankOf[byKey[k]] = rank;
  }
  for (uint32_t& v : valueOf) v = rankOf[v];
  return valueOf;
}

std::vector<uint32_t> ValueRanks(std::span<const Row> rows, size_t field, FieldType type) {
  std::vector<uint32_t> byValue(rows.size());
  std::iota(byValue.begin(), byValue.end(), 0u);
  const auto compare = [&](uint32_t x, uint32_t y) { return AnsiCompare(rows[x].Ref(field), rows[y].Ref(field), type); };
  std::sort(byValue.begin(), byValue.end(), [&](uint32_t x, uint32_t y) { return compare(x, y) < 0; });
  std::vector<uint32_t> ranks(rows.size());
  uint32_t rank = 0;
  for (size_t k = 0; k < byValue.size(); ++k) {
    if (k > 0 && compare(byValue[k - 1], byValue[k]) != 0) ++rank;
    ranks[byValue[k]] = rank;
  }
  return ranks;
}

std::vector<uint32_t> Ranks(std::span<const Row> rows, const SortKey& key, const std::vector<Field>& fields) {
  const FieldType type = fields[key.field].type;
  std::vector<uint32_t> ranks =
      KindOf(type) == ValueKind::Text ? TextRanks(rows, key.field) : ValueRanks(rows, key.field, type);
  if (key.descending && !ranks.empty()) {
    const uint32_t top = *std::max_element(ranks.begin(), ranks.end());
    for (uint32_t& r : ranks) r = top - r;
  }
  return ranks;
}

// Replaces each value by its rank among the distinct values; returns the largest rank.
uint64_t Densify(std::vector<uint64_t>& values) {
  std::vector<uint64_t> distinct = values;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  for (uint64_t& v : values)
    v = static_cast<uint64_t>(std::lower_bound(distinct.begin(), distinct.end(), v) - distinct.begin());
  return distinct.empty() ? 0 : distinct.size() - 1;
}

// Splits order[begin, end) into the groups of one level and each of those into the next.
void AddGroups(GroupedRows& out, const GridLayout& layout, const std::vector<std::vector<uint32_t>>& ranks,
               uint32_t level, int32_t parent, uint32_t begin, uint32_t end) {
  if (level >= layout.groups.size()) return;
  const std::vector<uint32_t>& rank = ranks[level];
  for (uint32_t first = begin; first < end;) {
    uint32_t last = first + 1;
    while (last < end && rank[out.order[last]] == rank[out.order[first]]) ++last;
    out.groups.push_back({layout.groups[level].field, level, parent, first, last});
    AddGroups(out, layout, ranks, level + 1, static_cast<int32_t>(out.groups.size() - 1), first, last);
    first = last;
  }
}

}  // namespace

int AnsiCompare(const ValueRef& a, const ValueRef& b, FieldType type) {
  const bool emptyA = IsEmpty(a), emptyB = IsEmpty(b);
  if (emptyA || emptyB) return emptyA == emptyB ? 0 : (emptyA ? -1 : 1);
  switch (KindOf(type)) {
    case ValueKind::Integer:
      return Sign(a.AsInt(), b.AsInt());
    case ValueKind::Boolean:
      return Sign(a.AsBool(), b.AsBool());
    case ValueKind::Date:
      return CompareDays(a.AsDate().days, b.AsDate().days);
    case ValueKind::Null:
    case ValueKind::Text:
      break;
  }
  return AnsiCompareText(a.AsText(), b.AsText());
}

GroupedRows GroupRows(std::span<const Row> rows, const std::vector<Field>& fields, const GridLayout& layout) {
  for (const GridColumn& column : layout.columns) CheckField(column.field, fields);
  for (const SortKey& key : layout.groups) CheckField(key.field, fields);
  for (const SortKey& key : layout.sort) CheckField(key.field, fields);
  if (rows.size() > std::numeric_limits<uint32_t>::max()) throw TableError("too many rows to group");

  // One number a row orders the rows: the ranks of the group keys, outermost first, then
  // of the sort keys, side by side in its bits (made dense again when they do not fit).
  std::vector<std::vector<uint32_t>> groupRanks;
  for (const SortKey& key : layout.groups) groupRanks.push_back(Ranks(rows, key, fields));
  std::vector<uint64_t> composite(rows.size(), 0);
  int bits = 0;
  const auto fold = [&](const std::vector<uint32_t>& ranks) {
    const uint32_t top = ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end());
    const int need = std::bit_width(top);
    if (need == 0) return;  // every row alike: the key orders nothing
    if (bits + need > 64) bits = std::bit_width(Densify(composite));
    for (size_t i = 0; i < rows.size(); ++i) composite[i] = (composite[i] << need) | ranks[i];
    bits += need;
  };
  for (const std::vector<uint32_t>& ranks : groupRanks) fold(ranks);
  for (const SortKey& key : layout.sort) fold(Ranks(rows, key, fields));

  GroupedRows out;
  out.order.resize(rows.size());
  std::iota(out.order.begin(), out.order.end(), 0u);
  if (bits > 0) {
    // Ties broken by the row's index keep the given order.
    std::vector<std::pair<uint64_t, uint32_t>> sorted(rows.size());
    for (uint32_t i = 0; i < sorted.size(); ++i) sorted[i] = {composite[i], i};
    std::sort(sorted.begin(), sorted.end());
    for (size_t k = 0; k < sorted.size(); ++k) out.order[k] = sorted[k].second;
  }
  AddGroups(out, layout, groupRanks, 0, -1, 0, static_cast<uint32_t>(rows.size()));
  return out;
}

std::string GroupRowText(std::string_view caption, const ValueRef& value, FieldType type, uint32_t rowCount) {
  std::string text = ValueText(value, type);
  if (text.empty()) text = "(empty)";
  return std::string(caption) + ": " + text + " (" + std::to_string(rowCount) + ")";
}

}  // namespace tables
