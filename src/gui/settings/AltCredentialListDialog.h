#pragma once
// "Alternate Credentials": the credential list with its grid (passwords masked, the
// description edited in place), buttons and pop-up menu. "OK" writes the file, "Cancel"
// and Escape only close. The commands are app::AltCredentialListEditor's.
#include <QDialog>

#include "app/AltCredentialListEditor.h"

class QAction;
class QPushButton;

namespace gui {

class TVozDbGrid;

class AltCredentialListDialog : public QDialog {
  Q_OBJECT

 public:
  AltCredentialListDialog(app::AltCredentialListEditor& editor, QWidget* parent = nullptr);

  // Shows the window modally on the list's first row.
  void ShowModal();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void AddItem();
  void EditItem();
  void DeleteItem();
  void ClearAll();
  void RefreshStates();

  app::AltCredentialListEditor& editor_;
  TVozDbGrid* grid_;
  QPushButton* edit_;
  QPushButton* remove_;
  QPushButton* clear_;
  QAction* editItem_;
  QAction* deleteItem_;
  QAction* clearAll_;
};

}  // namespace gui
