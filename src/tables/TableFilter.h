#pragma once
// The filter expression of a table, as the grids write it:
//   (MachineName = 'PC1') AND NOT ((Status LIKE 'Win%') OR (ID > 10))
//   UPPER(DomainName) = UPPER('corp')        DomainName IS NULL
// Operators = <> != < > <= >= LIKE (with % and _), NOT LIKE, IS [NOT] NULL; AND, OR, NOT
// and parentheses; text in single quotes (a quote inside doubled), numbers, TRUE, FALSE;
// field names plain or in brackets ([Machine Name]); UPPER() and LOWER(). A comparison
// with an empty field is false. Text literals compared with a number, date or boolean
// field are read as that type ('2024-05-01' for dates).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tables/FieldValue.h"
#include "tables/Row.h"

namespace tables {

class FilterError : public TableError {
 public:
  using TableError::TableError;
};

class TableFilter {
 public:
  // Throws FilterError naming what is wrong and where.
  TableFilter(std::string_view expression, const std::vector<Field>& fields, bool caseInsensitive);
  ~TableFilter();
  TableFilter(const TableFilter&) = delete;
  TableFilter& operator=(const TableFilter&) = delete;

  bool Matches(const Row& row) const;

  struct Node;

 private:
  std::unique_ptr<Node> root_;
  bool caseInsensitive_;
};

// True when `text` matches `pattern` (% any run of characters, _ one character).
bool LikeMatch(std::string_view text, std::string_view pattern);

}  // namespace tables
