#pragma once
// "Enumerate Domain": the provider and domain whose machines the tree fetches.
#include <QDialog>
#include <QWidget>
#include <string>

#include "gui/machinetree/ProviderDomainBoxes.h"

class QComboBox;
class QPushButton;

namespace gui {

// "Enumerate Domain".
class EnumerateDomainDialog : public QDialog {
  Q_OBJECT
 public:
  EnumerateDomainDialog(const ProviderDomainChoice& choice, QWidget* parent = nullptr);
  QPushButton* Ok() const { return ok_; }
  QComboBox* DomainBox() const { return boxes_.domain; }
  std::string Provider() const { return boxes_.Provider(); }
  std::string Domain() const { return boxes_.Domain(); }

 private:
  ProviderDomainBoxes boxes_;
  QPushButton* ok_;
};

}  // namespace gui
