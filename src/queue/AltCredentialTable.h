#pragma once
// The credential list `tbAltCredentials`: one row per domain or workgroup, in the order
// the rows were added, without a key field. `Password` holds the stored form of the
// password (see AltCredentialStore.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tables/DataTable.h"

namespace queue {

inline constexpr char kAltCredentialsTableName[] = "tbAltCredentials";
inline constexpr char kAltDomainField[] = "Domain";
inline constexpr char kAltUserNameField[] = "UserName";
inline constexpr char kAltPasswordField[] = "Password";
inline constexpr char kAltDescriptionField[] = "Description";
inline constexpr int32_t kAltDomainChars = 150;
inline constexpr int32_t kAltUserNameChars = 150;
inline constexpr int32_t kAltPasswordChars = 150;
inline constexpr int32_t kAltDescriptionChars = 255;

tables::TableLayout AltCredentialsLayout();

struct AltCredential {
  std::string domain;
  std::string userName;
  std::string password;  // the stored form
  std::string description;
};

// The first row whose Domain equals `domain` ignoring letter case, or none. One lookup of
// its own: safe while other threads read or change the table.
std::optional<AltCredential> FindAltCredential(const tables::DataTable& table, std::string_view domain);

}  // namespace queue
