#pragma once
// TMachineAddDigitalProductIDScanRule and TMachineAddProductKeyScanRule: the dialog that
// adds or edits one rule of the product keys library. app::ScanRuleEditor checks the
// fields and changes the table.
#include <QDialog>

#include "app/ProductKeysLibraryEditor.h"

class QComboBox;
class QLineEdit;

namespace gui {

class ScanRuleDialog : public QDialog {
  Q_OBJECT

 public:
  ScanRuleDialog(app::ScanRuleEditor& editor, QWidget* parent = nullptr);

 private:
  app::ScanRuleEditor& editor_;
  QLineEdit* name_;
  QLineEdit* key_;
  QLineEdit* valueName_;
  QComboBox* root_;
};

}  // namespace gui
