#pragma once
// TMachineScanKnownLicenseNames, "Scan Registry for Known License Names": the three name
// patterns of the known license names scanner with a "Scan this rule" flag each, and the
// two roots. "Scan" closes it only with a rule and a root chosen; its patterns and flags
// stay as the user left them until the program ends.
#include <QDialog>
#include <array>
#include <optional>

#include "base/Dialogs.h"
#include "scan/KnownLicenseNamesRules.h"

class QCheckBox;
class QLineEdit;

namespace gui {

class KnownLicenseNamesDialog : public QDialog {
  Q_OBJECT

 public:
  KnownLicenseNamesDialog(base::Dialogs& dialogs, QWidget* parent = nullptr);

  // Shows the dialog modally: the rules it was confirmed with, or nullopt when cancelled.
  std::optional<scan::KnownLicenseNamesRules> Run();
  scan::KnownLicenseNamesRules Rules() const;

 public slots:
  void accept() override;

 private:
  base::Dialogs& dialogs_;
  std::array<QCheckBox*, scan::kKnownLicenseNameRuleCount> ruleFlags_{};
  std::array<QLineEdit*, scan::kKnownLicenseNameRuleCount> patterns_{};
  QCheckBox* localMachine_;
  QCheckBox* currentUser_;
};

}  // namespace gui
