#pragma once
// TMachineLiveUpdateSettings: the live update connection window over
// app::LiveUpdateSettingsEditor, which reads, writes, restores and applies the values.
#include <QDialog>

#include "app/LiveUpdateSettings.h"

class QComboBox;
class QLineEdit;

namespace gui {

class LiveUpdateSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  LiveUpdateSettingsDialog(app::LiveUpdateSettingsEditor& settings, QWidget* parent = nullptr);

  // Shows the window modally.
  void ShowModal();

 protected:
  void reject() override;  // Escape and the close box

 private:
  void Refresh();

  app::LiveUpdateSettingsEditor& settings_;
  QLineEdit* userName_;
  QLineEdit* password_;
  QComboBox* accessType_;
  QLineEdit* byPass_;
  QLineEdit* port_;
  QLineEdit* server_;
  QLineEdit* address_;  // the version information file's
};

}  // namespace gui
