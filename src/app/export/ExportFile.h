#pragma once
// The file an export writes: a temporary file beside the target that replaces it only on
// Commit, so a failed or abandoned export leaves an existing file as it was and removes
// its temporary file. Every failure is an ExportError "<target>: <reason>".
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "app/export/ExportWriter.h"
#include "base/FileIo.h"

namespace app {

class ExportFile {
 public:
  explicit ExportFile(std::filesystem::path target);

  std::ostream& Out() { return writer_->Stream(); }
  // Writes `text` and checks the stream, so a full disk stops the export early.
  void Write(std::string_view text);
  void Commit();
  [[noreturn]] void Fail(const std::string& reason) const;
  const std::filesystem::path& Target() const { return target_; }

 private:
  std::filesystem::path target_;
  std::optional<base::AtomicFileWriter> writer_;
};

}  // namespace app
