#pragma once
// What the "Alternate Credentials" window and its add dialog do, without the windows: the
// questions before a delete, the required fields, one credential per domain, passwords
// kept in their stored form only, and writing the file on "OK".
#include <optional>
#include <string>
#include <string_view>

#include "queue/AltCredentialStore.h"
#include "tables/Row.h"

namespace base {
class Dialogs;
}  // namespace base

namespace app {

inline constexpr std::string_view kAltCredentialsCaption = "Alternate Credentials";
inline constexpr std::string_view kAltCredentialsSubHeader = "Manage program alternate credentials";
inline constexpr std::string_view kAltCredentialEntryDialogCaption = "Add/Edit Alternate Credentials";
inline constexpr std::string_view kAltCredentialEntryDialogHeader = "Add/Edit Alternate Credential";
inline constexpr std::string_view kAltCredentialEntryDialogSubHeader =
    "Add/Edit alternate credential * required fields.";
// What the grid shows for every password, whatever its length.
inline constexpr std::string_view kMaskedPassword = "********";

class AltCredentialListEditor {
 public:
  AltCredentialListEditor(queue::AltCredentialStore& store, base::Dialogs& dialogs);

  queue::AltCredentialStore& Store() { return store_; }
  base::Dialogs& Dialogs() { return dialogs_; }

  // At start-up: a missing or unreadable file leaves the list empty, without a message.
  void Load();
  // "Edit Item", "Delete Item" and "Clear All" need a row.
  bool HasRows() const { return !store_.Table().IsEmpty(); }
  // "Delete Item" and "Clear All" after their question ("Clear All Hosts"); true when
  // something was deleted. A question the user asked not to see again deletes nothing.
  bool DeleteItem(tables::Bookmark row);
  bool ClearAll();
  // The grid's in-place edit of "Description" goes straight into the list.
  void SetDescription(tables::Bookmark row, std::string_view description);
  // "OK": writes the whole list. A failed write is shown, since the credentials would
  // otherwise be lost at exit without a word; false then.
  bool Ok();

 private:
  queue::AltCredentialStore& store_;
  base::Dialogs& dialogs_;
};

// The add dialog's fields.
struct AltCredentialFields {
  std::string domain;
  std::string description;
  std::string userName;
  std::string password;  // in the clear, only while the dialog is open
};

enum class AltCredentialField { Domain, UserName, Password };

// One showing of the add dialog: adding a credential, or editing the one of `row`.
class AltCredentialEntryEditor {
 public:
  explicit AltCredentialEntryEditor(AltCredentialListEditor& list);
  AltCredentialEntryEditor(AltCredentialListEditor& list, tables::Bookmark row);

  bool Editing() const { return editing_; }
  std::string_view ConfirmCaption() const { return editing_ ? "&Edit" : "&Add"; }
  // What the fields show when the dialog opens (editing: the row, its password opened).
  const AltCredentialFields& Initial() const { return initial_; }

  // Domains are entered in upper case.
  static std::string DomainAsTyped(std::string_view text);
  // The confirming button is enabled only while domain, user name and password are filled.
  static bool CanConfirm(const AltCredentialFields& fields);

  // The confirming button: checks the fields and stores the credential. nullopt when the
  // dialog closes; otherwise, after a message, the field that gets the focus.
  std::optional<AltCredentialField> Confirm(const AltCredentialFields& fields);

 private:
  AltCredentialListEditor& list_;
  bool editing_;
  tables::Bookmark row_{};
  AltCredentialFields initial_;
};

}  // namespace app
