#include "app/AltCredentialListEditor.h"

#include "base/AppTexts.h"
#include "base/Dialogs.h"
#include "base/LastError.h"
#include "base/Utf8Text.h"

namespace app {

namespace {

constexpr std::string_view kDeleteItem = "Do you want to delete selected item?\r";
constexpr std::string_view kClearAll = "Do you want to clear all items?\r";
constexpr std::string_view kDeleteTitle = "Clear All Hosts";
constexpr std::string_view kFillRequired = "Please fill required fields!\r";
constexpr std::string_view kFillRequiredTitle = "Fill Required Fields";
constexpr std::string_view kDomainExists = "Domain/Workgroup already exist!\r";
constexpr std::string_view kDomainExistsTitle = "Domain Or Workgroup already Exist";
constexpr std::string_view kFailedSave = "Failed save alt-credential data\r";
constexpr std::string_view kFailedSaveTitle = "Failed Save Alt-Credential Data";
constexpr std::string_view kPasswordTooLong = "The password is too long to be kept: at most 111 bytes.\r";
constexpr int kMessageLines = 2;

void ShowFailedSave(base::Dialogs& dialogs, std::string_view reason) {
  const std::string message = std::string(kFailedSave) + std::string(reason);
  dialogs.ShowCustomMessage(message, kFailedSaveTitle, base::CustomIcon::Error, reason.empty() ? 2 : 3, true);
}

}  // namespace

AltCredentialListEditor::AltCredentialListEditor(queue::AltCredentialStore& store, base::Dialogs& dialogs)
    : store_(store), dialogs_(dialogs) {}

void AltCredentialListEditor::Load() { store_.Load(); }

bool AltCredentialListEditor::DeleteItem(tables::Bookmark row) {
  if (dialogs_.AskCustomYesNo(kDeleteItem, kDeleteTitle, base::CustomIcon::Confirmation, kMessageLines, true) !=
      base::CustomAnswer::Yes)
    return false;
  return store_.Table().Delete(row);
}

bool AltCredentialListEditor::ClearAll() {
  if (dialogs_.AskCustomYesNo(kClearAll, kDeleteTitle, base::CustomIcon::Confirmation, kMessageLines, true) !=
      base::CustomAnswer::Yes)
    return false;
  store_.Table().Empty();
  return true;
}

void AltCredentialListEditor::SetDescription(tables::Bookmark row, std::string_view description) {
  store_.Table().Update(row, {{queue::kAltDescriptionField, description}});
}

bool AltCredentialListEditor::Ok() {
  if (store_.SaveKeepingOtherChanges()) return true;
  ShowFailedSave(dialogs_, base::LastErrorText() + "\r");
  return false;
}

AltCredentialEntryEditor::AltCredentialEntryEditor(AltCredentialListEditor& list) : list_(list), editing_(false) {}

AltCredentialEntryEditor::AltCredentialEntryEditor(AltCredentialListEditor& list, tables::Bookmark row)
    : list_(list), editing_(true), row_(row) {
  const tables::DataTable& table = list.Store().Table();
  const tables::Row current = table.RowByBookmark(row);
  initial_.domain = current.Text(table.FieldIndex(queue::kAltDomainField));
  initial_.userName = current.Text(table.FieldIndex(queue::kAltUserNameField));
  initial_.description = current.Text(table.FieldIndex(queue::kAltDescriptionField));
  // A password sealed with another user's key cannot be opened: the field starts empty.
  if (!list.Store().ClearPassword(current.Text(table.FieldIndex(queue::kAltPasswordField)), initial_.password))
    initial_.password.clear();
}

std::string AltCredentialEntryEditor::DomainAsTyped(std::string_view text) { return base::Utf8Upper(text); }

bool AltCredentialEntryEditor::CanConfirm(const AltCredentialFields& fields) {
  return !fields.domain.empty() && !fields.userName.empty() && !fields.password.empty();
}

std::optional<AltCredentialField> AltCredentialEntryEditor::Confirm(const AltCredentialFields& fields) {
  base::Dialogs& dialogs = list_.Dialogs();
  if (!CanConfirm(fields)) {
    dialogs.ShowCustomMessage(kFillRequired, kFillRequiredTitle, base::CustomIcon::Error, kMessageLines, true);
    // The last empty one of domain, user name and password.
    if (fields.password.empty()) return AltCredentialField::Password;
    if (fields.userName.empty()) return AltCredentialField::UserName;
    return AltCredentialField::Domain;
  }
  queue::AltCredentialStore& store = list_.Store();
  // Lookups ignore letter case and take the first row of a domain, so a second row for the
  // same domain in another case would never be used.
  if (!editing_ && store.Find(fields.domain)) {
    dialogs.ShowCustomMessage(kDomainExists, kDomainExistsTitle, base::CustomIcon::Error, kMessageLines, true);
    return AltCredentialField::Domain;
  }
  const std::string stored = store.StoredPassword(fields.password);
  if (base::Utf8Length(stored) > static_cast<size_t>(queue::kAltPasswordChars)) {
    ShowFailedSave(dialogs, kPasswordTooLong);
    return AltCredentialField::Password;
  }
  tables::DataTable& table = store.Table();
  bool storedOk = true;
  try {
    if (editing_) {
      storedOk = table.Update(row_, {{queue::kAltDomainField, fields.domain},
                                     {queue::kAltUserNameField, fields.userName},
                                     {queue::kAltPasswordField, stored},
                                     {queue::kAltDescriptionField, fields.description}});
    } else {
      table.Append({{queue::kAltDomainField, fields.domain},
                    {queue::kAltUserNameField, fields.userName},
                    {queue::kAltPasswordField, stored},
                    {queue::kAltDescriptionField, fields.description}});
    }
  } catch (const std::exception&) {
    storedOk = false;
  }
  if (!storedOk) ShowFailedSave(list_.Dialogs(), {});
  return std::nullopt;
}

}  // namespace app
