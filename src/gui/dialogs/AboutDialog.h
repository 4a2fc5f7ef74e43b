#pragma once
// The about window: what the program is, its version, and which network it works on.
#include <QDialog>

namespace gui {

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(const QString& networkText, QWidget* parent = nullptr);
};

}  // namespace gui
