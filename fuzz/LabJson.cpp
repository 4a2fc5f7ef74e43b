// A lab folder's lab.json on arbitrary text: it is refused with a LabError or read into a
// model; nothing else escapes.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/lab/LabError.h"
#include "platform/lab/LabJsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    platform::lab::ParseLabJson(std::string_view(reinterpret_cast<const char*>(data), size), "lab.json",
                                std::filesystem::temp_directory_path());
  } catch (const platform::lab::LabError&) {
  }
  return 0;
}
