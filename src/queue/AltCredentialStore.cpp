#include "queue/AltCredentialStore.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "base/AppPaths.h"
#include "base/LastError.h"
#include "platform/FileLock.h"
#include "queue/AltPasswordCodec.h"
#include "tables/TableFile.h"

namespace queue {

namespace fs = std::filesystem;

fs::path AltCredentialStore::DefaultFile() { return base::AppPaths::ApplicationFolder() / kAltCredentialsFileName; }

AltCredentialStore::AltCredentialStore(fs::path file, fs::path keyFile)
    : file_(std::move(file)), table_(AltCredentialsLayout()), key_(std::move(keyFile)) {}

namespace {

// The same credential: every field but the ID alike.
bool SameCredential(const tables::DataTable& table, const tables::Row& a, const tables::Row& b) {
  for (const char* field : {kAltDomainField, kAltUserNameField, kAltPasswordField, kAltDescriptionField}) {
    const size_t i = table.FieldIndex(field);
    if (a.Text(i) != b.Text(i)) return false;
  }
  return true;
}

bool Holds(const tables::DataTable& table, const std::vector<tables::Row>& rows, const tables::Row& row) {
  return std::ranges::any_of(rows, [&](const tables::Row& r) { return SameCredential(table, r, row); });
}

}  // namespace

bool AltCredentialStore::Load() {
  try {
    tables::TableFileContents contents = tables::ReadTableFile(file_, &table_.Fields());
    tables::DataTable::UpdateGuard guard(table_);
    table_.Empty();
    table_.AppendLoaded(std::move(contents.rows));
    loaded_ = table_.Rows();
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
    loaded_ = table_.Rows();
    return true;
  } catch (const std::exception& e) {
    base::RecordErrorText(e.what());
    return false;
  }
}

bool AltCredentialStore::SaveKeepingOtherChanges() {
  std::optional<platform::FileLock> lock;
  try {
    lock.emplace(file_);
    std::vector<tables::Row> now;
    if (std::error_code error; fs::exists(file_, error))
      now = tables::ReadTableFile(file_, &table_.Fields()).rows;
    const size_t domain = table_.FieldIndex(kAltDomainField);
    // Removed or changed there, unchanged here: it goes (a changed row comes back below).
    std::vector<tables::Bookmark> gone;
    for (const tables::Row& row : table_.Rows())
      if (Holds(table_, loaded_, row) && !Holds(table_, now, row)) gone.push_back(row.GetBookmark());
    table_.Delete(gone);
    // Added or changed there: kept unless this list has that domain.
    for (const tables::Row& row : now) {
      if (Holds(table_, loaded_, row) || Find(row.Text(domain))) continue;
      const auto text = [&](const char* field) { return std::string(row.Text(table_.FieldIndex(field))); };
      table_.Append({{kAltDomainField, text(kAltDomainField)},
                     {kAltUserNameField, text(kAltUserNameField)},
                     {kAltPasswordField, text(kAltPasswordField)},
                     {kAltDescriptionField, text(kAltDescriptionField)}});
    }
  } catch (const std::exception& e) {
    base::RecordErrorText(e.what());
    return false;
  }
  return Save();  // with the lock still held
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
