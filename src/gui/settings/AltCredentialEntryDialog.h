#pragma once
// "Add/Edit Alternate Credentials": adds a credential or edits one. The password field is
// masked; app::AltCredentialEntryEditor checks the fields and stores the password sealed.
#include <QDialog>

#include "app/AltCredentialListEditor.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace gui {

class AltCredentialEntryDialog : public QDialog {
  Q_OBJECT

 public:
  AltCredentialEntryDialog(app::AltCredentialEntryEditor& editor, QWidget* parent = nullptr);

 private:
  app::AltCredentialFields Fields() const;
  void Confirm();

  app::AltCredentialEntryEditor& editor_;
  QLineEdit* domain_;
  QLineEdit* description_;
  QLineEdit* userName_;
  QLineEdit* password_;
  QPushButton* ok_;
};

}  // namespace gui
