#pragma once
// "Add/Edit Alternate Credentials": adds a credential or edits one. The password field is
// masked; app::AltCredentialEditor checks the fields and stores the password sealed.
#include <QDialog>

#include "app/AltCredentialsEditor.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace gui {

class AltCredentialDialog : public QDialog {
  Q_OBJECT

 public:
  AltCredentialDialog(app::AltCredentialEditor& editor, QWidget* parent = nullptr);

 private:
  app::AltCredentialFields Fields() const;
  void Confirm();

  app::AltCredentialEditor& editor_;
  QLineEdit* domain_;
  QLineEdit* description_;
  QLineEdit* userName_;
  QLineEdit* password_;
  QPushButton* ok_;
};

}  // namespace gui
