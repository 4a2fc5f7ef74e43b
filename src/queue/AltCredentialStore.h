#pragma once
// The credential list with its file "AlternateCredentials.acr" in the application folder
// and the way its passwords are kept.
//
// The file is the binary table file of tbAltCredentials. It is written only on request,
// readable by its owner only and atomically (a temporary file renamed over it). A
// password is stored sealed with the user's credential key (AltCredentialKey.h) whenever
// that key can be had and the sealed form fits the field (passwords of up to 71 bytes);
// otherwise in the Base64 form that credential files have always used. Files holding the
// Base64 form load as they are; saving seals what it can.
//
// The list is edited on the user-interface thread and read by any number of workers at
// once (Find is one lookup of its own). Nothing throws; failures give false with the
// reason in the last-error record, which never holds a password.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "queue/AltCredentialKey.h"
#include "queue/AltCredentialTable.h"
#include "tables/DataTable.h"

namespace queue {

inline constexpr char kAltCredentialsFileName[] = "AlternateCredentials.acr";

class AltCredentialStore {
 public:
  // AlternateCredentials.acr in the application folder.
  static std::filesystem::path DefaultFile();

  explicit AltCredentialStore(std::filesystem::path file = DefaultFile(),
                              std::filesystem::path keyFile = AltCredentialKey::DefaultPath());

  tables::DataTable& Table() { return table_; }
  const tables::DataTable& Table() const { return table_; }
  const std::filesystem::path& File() const { return file_; }

  // Replaces the list with the file's rows. False when the file is missing or cannot be
  // read; the list then stays as it was.
  bool Load();
  // Writes the whole list, sealing the passwords still in the Base64 form (in the list too).
  // False when the file cannot be written; the old file then stays as it was.
  bool Save();
  // Save for a list edited since Load while another program (a command line beside the
  // desktop program) may have changed the file. Under the file's lock, what that program
  // did since Load is kept: its new or changed rows join the list unless the list has a row
  // of that domain, and rows it removed go where the list still holds them unchanged.
  bool SaveKeepingOtherChanges();

  // The stored form of a password: sealed when possible, else the Base64 form.
  std::string StoredPassword(std::string_view clear);
  // The password of a stored form of either kind; false for a sealed form that cannot be
  // opened with this user's key.
  bool ClearPassword(std::string_view stored, std::string& clear);

  std::optional<AltCredential> Find(std::string_view domain) const { return FindAltCredential(table_, domain); }

 private:
  std::filesystem::path file_;
  tables::DataTable table_;
  std::vector<tables::Row> loaded_;  // the rows as the file held them at Load or the last save
  AltCredentialKey key_;
};

}  // namespace queue
