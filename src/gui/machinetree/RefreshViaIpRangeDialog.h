#pragma once
// "Enumerate network from IP-Range": the range, its domain and the addresses to leave out.
#include <QDialog>
#include <string>
#include <vector>

#include "base/Dialogs.h"
#include "gui/machinetree/ProviderDomainBoxes.h"
#include "gui/widgets/IpAddressEdit.h"

class QListWidget;
class QPushButton;
class QWidget;

namespace gui {

inline constexpr char kDuplicateIgnoredAddress[] = "Dulicate IP Addresses not allowed";

// "Enumerate network from IP-Range".
class RefreshViaIpRangeDialog : public QDialog {
  Q_OBJECT
 public:
  // `dialogs` shows the refusal of an address listed twice.
  RefreshViaIpRangeDialog(const ProviderDomainChoice& choice, base::Dialogs& dialogs, QWidget* parent = nullptr);
  IpAddressEdit* IgnoreEdit() const { return ignore_; }
  QPushButton* Ok() const { return ok_; }
  std::string Provider() const { return boxes_.Provider(); }
  std::string Domain() const { return boxes_.Domain(); }
  std::string First() const { return from_->Text(); }
  std::string Last() const { return to_->Text(); }
  std::vector<std::string> Ignored() const;
  // Adds the ignore segments' address; false (after the message) when it is listed.
  bool AddIgnored();

 private:
  void UpdateStates();
  base::Dialogs& dialogs_;
  ProviderDomainBoxes boxes_;
  IpAddressEdit* from_;
  IpAddressEdit* to_;
  IpAddressEdit* ignore_;
  QWidget* rangeGroup_;
  QWidget* ignoreGroup_;
  QPushButton* add_;
  QPushButton* remove_;
  QListWidget* ignored_;
  QPushButton* ok_;
};

}  // namespace gui
