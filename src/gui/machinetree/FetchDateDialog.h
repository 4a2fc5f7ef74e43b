#pragma once
// The date dialog of the fetch commands.
#include <QDate>
#include <QDialog>
#include <QWidget>

class QDateEdit;

namespace gui {

// The date dialog of the fetch commands: the whole days from the chosen date to today.
class FetchDateDialog : public QDialog {
  Q_OBJECT
 public:
  FetchDateDialog(const QString& caption, QDate today, QWidget* parent = nullptr);
  int Days() const;

 private:
  QDate today_;
  QDateEdit* date_;
};

}  // namespace gui
