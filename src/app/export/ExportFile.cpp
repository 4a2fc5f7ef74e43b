#include "app/export/ExportFile.h"

namespace app {

ExportFile::ExportFile(std::filesystem::path target) : target_(std::move(target)) {
  try {
    writer_.emplace(target_);
  } catch (const base::FileIoError& e) {
    Fail(e.what());
  }
}

void ExportFile::Write(std::string_view text) {
  std::ostream& out = Out();
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // The reason comes from Commit, which reads the error the stream buffer kept.
  if (!out) Commit();
}

void ExportFile::Commit() {
  try {
    writer_->Commit();
  } catch (const base::FileIoError& e) {
    Fail(e.what());
  }
}

void ExportFile::Fail(const std::string& reason) const { throw ExportError(target_.string() + ": " + reason); }

}  // namespace app
