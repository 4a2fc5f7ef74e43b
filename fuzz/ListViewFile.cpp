// List view files from anywhere: reading must refuse bad input cleanly, and what it accepts
// must write and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tables/ListViewFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const auto lines = tables::ParseListViewFile(bytes);
    if (tables::ParseListViewFile(tables::SerializeListViewFile(lines)) != lines) __builtin_trap();
  } catch (const tables::ListViewFileError&) {
  }
  return 0;
}
