#include "gui/dialogs/VozMsgDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/widgets/QtText.h"

namespace gui {

namespace {

QStyle::StandardPixmap PixmapOf(base::StandardIcon icon) {
  switch (icon) {
    case base::StandardIcon::Question:
      return QStyle::SP_MessageBoxQuestion;
    case base::StandardIcon::Information:
      return QStyle::SP_MessageBoxInformation;
    case base::StandardIcon::Error:
      return QStyle::SP_MessageBoxCritical;
  }
  return QStyle::SP_MessageBoxInformation;
}

QString IconName(base::StandardIcon icon) {
  switch (icon) {
    case base::StandardIcon::Question:
      return QStringLiteral("Question");
    case base::StandardIcon::Information:
      return QStringLiteral("Information");
    case base::StandardIcon::Error:
      return QStringLiteral("Error");
  }
  return {};
}

}  // namespace

VozMsgDialog::VozMsgDialog(base::StandardDialogKind kind, std::string_view message, std::string_view title,
                           QWidget* owner)
    : QDialog(owner),
      style_(base::StandardDialogStyleOf(kind)),
      caption_(base::StandardDialogCaption(kind, title)),
      message_(message),
      pressed_(style_.cancel) {
  setObjectName(QStringLiteral("VozMsgDialog"));
  setWindowTitle(ToQString(caption_));
  setAccessibleName(ToQString(caption_));

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("imgIcon"));
  const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(PixmapOf(style_.icon), nullptr, this).pixmap(side, side));
  icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  icon->setAccessibleName(IconName(style_.icon));

  auto* text = new QLabel(MessageLines(message), this);
  text->setObjectName(QStringLiteral("lblMessage"));
  text->setTextFormat(Qt::PlainText);
  text->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
  text->setMinimumWidth(180);

  auto* top = new QHBoxLayout;
  top->setSpacing(16);
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addWidget(text, 1);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (size_t i = 0; i < style_.buttons.size(); ++i) {
    auto* button = new QPushButton(ToQString(style_.buttons[i]), this);
    button->setObjectName(QStringLiteral("btn%1").arg(i));
    button->setMinimumWidth(80);
    connect(button, &QPushButton::clicked, this, [this, i] {
      pressed_ = i;
      accept();
    });
    buttons_.push_back(button);
    row->addWidget(button);
  }
  row->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 18, 18, 14);
  layout->setSpacing(18);
  layout->addLayout(top);
  layout->addLayout(row);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  QPushButton* focused = buttons_[style_.focused];
  focused->setDefault(true);
  focused->setFocus();
}

QString VozMsgDialog::CopyText() const {
  return ToQString(base::StandardDialogCopyText(caption_, message_, style_.buttons));
}

size_t VozMsgDialog::Run() {
  pressed_ = style_.cancel;
  exec();
  return pressed_;
}

void VozMsgDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on its owner, in front even when the application is not the active one.
  if (QWidget* owner = parentWidget()) {
    QRect frame = frameGeometry();
    frame.moveCenter(owner->window()->frameGeometry().center());
    move(frame.topLeft());
  }
  raise();
  activateWindow();
  buttons_[style_.focused]->setFocus();
}

void VozMsgDialog::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(CopyText());
    return;
  }
  switch (event->key()) {
    case Qt::Key_Escape:
      buttons_[style_.cancel]->click();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      for (QPushButton* button : buttons_) {
        if (button->hasFocus()) {
          button->click();
          return;
        }
      }
      buttons_[style_.focused]->click();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace gui
