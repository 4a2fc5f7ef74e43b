#pragma once
// TMachineLiveUpdateSettings: the live update connection window over
// app::MachineLiveUpdateSettings, which reads, writes, restores and applies the values.
#include <QDialog>

#include "app/LiveUpdateSettings.h"

class QComboBox;
class QLineEdit;

namespace gui {

class LiveUpdateWindow : public QDialog {
  Q_OBJECT

 public:
  LiveUpdateWindow(app::MachineLiveUpdateSettings& settings, QWidget* parent = nullptr);

  // Shows the window modally.
  void ShowModal();

 protected:
  void reject() override;  // Escape and the close box

 private:
  void Refresh();

  app::MachineLiveUpdateSettings& settings_;
  QLineEdit* userName_;
  QLineEdit* password_;
  QComboBox* accessType_;
  QLineEdit* byPass_;
  QLineEdit* port_;
  QLineEdit* server_;
};

}  // namespace gui
