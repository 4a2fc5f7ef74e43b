#pragma once
// TMachineSetting: the settings window. It shows the settings app::SettingsEditor holds
// and forwards every change to it; the coupling of live results and thread count, the
// thread warning, "OK", "Cancel" and Escape are decided there.
#include <QDialog>
#include <string>
#include <vector>

#include "app/SettingsEditor.h"

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QRadioButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace gui {

class SettingsDialog : public QDialog {
  Q_OBJECT

 public:
  SettingsDialog(app::SettingsEditor& setting, QWidget* parent = nullptr);

  // Shows the window modally on `tab`.
  void ShowModal(app::SettingsTab tab);

 protected:
  void reject() override;  // Escape and the close box

 private:
  QWidget* MakeSettingsTab();
  QWidget* MakeAdvancedTab();
  QWidget* MakeNetworkTab();
  QWidget* MakeRegistryKeysTab(const char* group, std::string app::Settings::*hklm, std::string app::Settings::*hkcu,
                               const char* hklmName, const char* hkcuName);
  QLineEdit* AddKeyEdit(std::string app::Settings::*field, const char* name);
  // Puts the state of the settings into the controls.
  void Refresh();

  app::SettingsEditor& setting_;
  QTabWidget* tabs_ = nullptr;
  QLineEdit* enumLoad_ = nullptr;
  std::vector<std::pair<bool app::Settings::*, QCheckBox*>> checks_;
  QCheckBox* liveResults_ = nullptr;
  QSpinBox* multiThreads_ = nullptr;
  QLabel* threadWarning_ = nullptr;
  QSpinBox* delayMin_ = nullptr;
  QSpinBox* delayMax_ = nullptr;
  std::vector<std::pair<std::string app::Settings::*, QLineEdit*>> keys_;
  QLineEdit* labFolder_ = nullptr;
  QRadioButton* labChoice_ = nullptr;
  QRadioButton* smbChoice_ = nullptr;
  QGroupBox* labBox_ = nullptr;
  QGroupBox* smbBox_ = nullptr;
  QLineEdit* smbUser_ = nullptr;
  QLineEdit* smbPassword_ = nullptr;
  QPlainTextEdit* smbMachines_ = nullptr;
  QLabel* smbProblem_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool refreshing_ = false;
};

}  // namespace gui
