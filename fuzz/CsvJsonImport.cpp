// convert's CSV and JSON import on arbitrary text (the first byte picks the form): rows
// come out, or a TableFileError says which line is wrong; rows read save and load again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tables/ResultTables.h"
#include "tables/TableFile.h"
#include "tables/TableImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto fields = tables::StatusQueueLayout().fields;
  std::vector<tables::Row> rows;
  try {
    rows = data[0] & 1 ? tables::ParseJsonRows(text, fields) : tables::ParseCsvRows(text, fields);
  } catch (const tables::TableFileError&) {
    return 0;
  }
  const auto back = tables::ParseTableFile(tables::SerializeTableFile(fields, rows), &fields);
  if (back.rows.size() != rows.size()) std::abort();
  return 0;
}
