#pragma once
// The program's reading and writing rule for its files, as the layers above the platform
// use it (platform/InputFile.h, platform/OutputFile.h): regular files only, a size cap per
// format, the system's reason in every error, and whole-or-nothing writes.
#include <filesystem>
#include <string>

#include "platform/InputFile.h"
#include "platform/OutputFile.h"

namespace base {

// What went wrong, without the file name (the caller says which file).
using FileIoError = platform::FileError;
using platform::AtomicFileWriter;
using platform::FileAccess;
using platform::InputLimit;
using platform::SameFile;

// The whole file, refused when it is not a regular file or larger than `limit`. Throws FileIoError.
std::string ReadWholeFile(const std::filesystem::path& path, const InputLimit& limit);

}  // namespace base
