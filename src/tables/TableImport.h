#pragma once
// Rows for a table read from comma-separated text or JSON, the forms TableExport writes:
// CSV with a header line of field names (any letter case, any order, missing fields stay
// empty), JSON as an array of objects. Values are read as ValueFromText reads them; an
// `ID` given keeps its value, as a load keeps the file's IDs.
#include <string_view>
#include <vector>

#include "base/FileIo.h"

#include "tables/FieldValue.h"
#include "tables/Row.h"

namespace tables {

inline constexpr base::InputLimit kImportTextLimit{512 * platform::kMiB, "a CSV or JSON file"};

// Both throw TableFileError (without a file name) saying which line or row is wrong.
std::vector<Row> ParseCsvRows(std::string_view text, const std::vector<Field>& fields, char delimiter = ',');
std::vector<Row> ParseJsonRows(std::string_view text, const std::vector<Field>& fields);

}  // namespace tables
