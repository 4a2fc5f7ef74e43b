// decode's hex input on arbitrary text: it either refuses it with a UsageError or gives
// bytes, and those bytes written as a .reg value line read back to themselves.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cli/ArgList.h"
#include "cli/HexInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes;
  try {
    bytes = cli::ParseHexBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const cli::UsageError&) {
    return 0;
  }
  if (cli::ParseHexBytes(cli::FormatRegHexValue("DigitalProductId", bytes)) != bytes) std::abort();
  return 0;
}
