#pragma once
// "Add Computer(s)" of the machine tree: names typed one a line into a domain.
#include <QDialog>
#include <QWidget>
#include <string>

#include "gui/machinetree/ProviderDomainBoxes.h"

class QPlainTextEdit;
class QPushButton;

namespace gui {

// "Add Computer(s)" of the machine tree.
class AddMachinesDialog : public QDialog {
  Q_OBJECT
 public:
  AddMachinesDialog(const ProviderDomainChoice& choice, QWidget* parent = nullptr);
  std::string Provider() const { return boxes_.Provider(); }
  std::string Domain() const { return boxes_.Domain(); }
  std::string Names() const;
  QPlainTextEdit* Memo() const { return memo_; }
  QPushButton* Ok() const { return ok_; }

 private:
  ProviderDomainBoxes boxes_;
  QPlainTextEdit* memo_;
  QPushButton* ok_;
};

}  // namespace gui
