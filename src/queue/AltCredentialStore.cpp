#include "queue/AltCredentialStore.h"

#include <exception>

#include "base/AppPaths.h"
#include "base/LastError.h"
#include "queue/AltPasswordCodec.h"
#include "tables/TableFile.h"

namespace queue {

namespace fs = std::filesystem;

fs::path AltCredentialStore::DefaultFile() { return base::AppPaths::ApplicationFolder() / kAltCredentialsFileName; }

AltCredentialStore::AltCredentialStore(fs::path file, fs::path keyFile)
    : file_(std::move(file)), table_(AltCredentialsLayout()), key_(std::move(keyFile)) {}

bool AltCredentialStore::Load() {
  try {
    tables::TableFileContents contents = tables::ReadTableFile(file_, &table_.Fields());
    tables::DataTable::UpdateGuard guard(table_);
    table_.Empty();
    table_.AppendLoaded(std::move(contents.rows));
    return true;
  } catch (const std::exception& e) {
    base::RecordErrorText(e.what());
    return false;
  }
}

bool AltCredentialStore::Save() {
  try {
    const size_t passwordField = table_.FieldIndex(kAltPasswordField);
    for (const tables::Row& row : table_.Rows()) {
      const std::string_view stored = row.Text(passwordField);
      if (IsSealedAltPassword(stored)) continue;
      if (const auto sealed = key_.Seal(DecodeAltPassword(stored), kAltPasswordChars)) {
        table_.Update(row.GetBookmark(), {{kAltPasswordField, *sealed}});
      }
    }
    tables::SaveTableFile(table_, file_, base::FileAccess::OwnerOnly);
    return true;
  } catch (const std::exception& e) {
    base::RecordErrorText(e.what());
    return false;
  }
}

std::string AltCredentialStore::StoredPassword(std::string_view clear) {
  if (auto sealed = key_.Seal(clear, kAltPasswordChars)) return std::move(*sealed);
  return EncodeAltPassword(clear);
}

bool AltCredentialStore::ClearPassword(std::string_view stored, std::string& clear) {
  clear.clear();
  if (!IsSealedAltPassword(stored)) {
    clear = DecodeAltPassword(stored);
    return true;
  }
  auto opened = key_.Open(stored);
  if (!opened) return false;
  clear = std::move(*opened);
  return true;
}

}  // namespace queue
