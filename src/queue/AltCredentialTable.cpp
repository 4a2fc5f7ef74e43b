#include "queue/AltCredentialTable.h"

namespace queue {

tables::TableLayout AltCredentialsLayout() {
  return {kAltCredentialsTableName,
          {
              {kAltDomainField, tables::FieldType::String, kAltDomainChars, "Domain/Workgroup"},
              {kAltUserNameField, tables::FieldType::String, kAltUserNameChars, "Username"},
              {kAltPasswordField, tables::FieldType::String, kAltPasswordChars, "Password"},
              {kAltDescriptionField, tables::FieldType::String, kAltDescriptionChars, "Description"},
          }};
}

std::optional<AltCredential> FindAltCredential(const tables::DataTable& table, std::string_view domain) {
  const tables::Row row = table.Locate({{kAltDomainField, domain}}, {.caseInsensitive = true});
  if (!row) return std::nullopt;
  const auto text = [&](const char* field) { return std::string(row.Text(table.FieldIndex(field))); };
  return AltCredential{text(kAltDomainField), text(kAltUserNameField), text(kAltPasswordField),
                       text(kAltDescriptionField)};
}

}  // namespace queue
