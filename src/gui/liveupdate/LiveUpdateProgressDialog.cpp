#include "gui/liveupdate/LiveUpdateProgressDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui {

LiveUpdateProgressDialog::LiveUpdateProgressDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LiveUpdateProgress"));
  setWindowTitle(QStringLiteral("Live Update"));
  setAccessibleName(windowTitle());
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setModal(true);

  text_ = new QLabel(QStringLiteral("Checking for a newer version..."), this);
  text_->setObjectName(QStringLiteral("lblStatus"));
  auto* busy = new QProgressBar(this);
  busy->setObjectName(QStringLiteral("pbBusy"));
  busy->setRange(0, 0);  // no percentage to show: the bar only moves
  busy->setTextVisible(false);
  busy->setAccessibleName(QStringLiteral("Checking"));
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("btnCancel"));
  cancel_->setDefault(true);
  connect(cancel_, &QPushButton::clicked, this, &LiveUpdateProgressDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(busy);
  layout->addLayout(buttons);
  setFixedWidth(320);
}

void LiveUpdateProgressDialog::Finish() { done(Accepted); }

void LiveUpdateProgressDialog::reject() {
  if (!cancel_->isEnabled()) return;
  cancel_->setEnabled(false);
  text_->setText(QStringLiteral("Cancelling..."));
  emit cancelRequested();
}

}  // namespace gui
