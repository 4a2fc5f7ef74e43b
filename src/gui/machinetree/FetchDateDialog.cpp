#include "gui/machinetree/FetchDateDialog.h"

#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/machinetree/DialogParts.h"

namespace gui {

FetchDateDialog::FetchDateDialog(const QString& caption, QDate today, QWidget* parent)
    : QDialog(parent), today_(today), date_(new QDateEdit(today.addDays(-30))) {
  setWindowTitle(caption);
  setObjectName(QStringLiteral("TMachineFetchFromDateForm"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Scan Dates earlier than:")));
  date_->setMaximumDate(today);
  date_->setCalendarPopup(true);
  date_->setAccessibleName(QStringLiteral("Scan Dates earlier than:"));
  row->addWidget(date_);
  layout->addLayout(row);
  OkButton(this, layout);
}

int FetchDateDialog::Days() const { return static_cast<int>(date_->date().daysTo(today_)); }

}  // namespace gui
