// Table files from anywhere: reading must refuse bad input cleanly, and what it accepts
// must write and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tables/ResultTables.h"
#include "tables/TableFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const tables::TableFileContents contents = tables::ParseTableFile(bytes);
    std::vector<tables::Field> fields = contents.fileFields;
    for (tables::Field& f : fields)
      if (f.type == tables::FieldType::String) f.type = tables::FieldType::Memo;  // as read: text uncut
    const tables::TableFileContents back = tables::ParseTableFile(tables::SerializeTableFile(fields, contents.rows), &fields);
    if (back.rows.size() != contents.rows.size()) __builtin_trap();
    for (size_t i = 0; i < back.rows.size(); ++i)
      if (!back.rows[i].SameValues(contents.rows[i])) __builtin_trap();
  } catch (const tables::TableFileError&) {
  }
  static const tables::TableLayout results = tables::StatusQueueLayout();
  try {
    tables::ParseTableFile(bytes, &results.fields);
  } catch (const tables::TableFileError&) {
  }
  return 0;
}
