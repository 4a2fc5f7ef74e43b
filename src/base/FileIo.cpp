#include "base/FileIo.h"

namespace base {

std::string ReadWholeFile(const std::filesystem::path& path, const InputLimit& limit) {
  return platform::ReadInputFile(path, limit);
}

}  // namespace base
