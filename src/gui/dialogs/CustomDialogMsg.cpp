#include "gui/dialogs/CustomDialogMsg.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/widgets/QtText.h"

namespace gui {

namespace {

constexpr int kIconSide = 32;
constexpr int kMinimumWidth = 380;
constexpr int kMaximumWidth = 760;

// Icons by CustomIcon value: information, confirmation, warning, error.
constexpr std::array<QStyle::StandardPixmap, 4> kPixmaps{QStyle::SP_MessageBoxInformation,
                                                         QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning,
                                                         QStyle::SP_MessageBoxCritical};
constexpr std::array<const char*, 4> kIconNames{"Information", "Confirmation", "Warning", "Error"};

}  // namespace

CustomDialogMsg::CustomDialogMsg(bool yesNo, QWidget* parent) : QDialog(parent), yesNo_(yesNo) {
  setObjectName(yesNo ? QStringLiteral("FrmCustomDialogMsgYesNo") : QStringLiteral("FrmCustomDialogMsg"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* iconBox = new QWidget(this);
  iconBox->setFixedSize(kIconSide, kIconSide);
  for (size_t i = 0; i < icons_.size(); ++i) {
    auto* icon = new QLabel(iconBox);
    icon->setObjectName(QStringLiteral("img%1").arg(QLatin1String(kIconNames[i])));
    icon->setAccessibleName(QLatin1String(kIconNames[i]));
    icon->setGeometry(0, 0, kIconSide, kIconSide);
    icon->setPixmap(style()->standardIcon(kPixmaps[i], nullptr, this).pixmap(kIconSide, kIconSide));
    icons_[i] = icon;
  }

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("lblMessage"));
  message_->setTextFormat(Qt::PlainText);
  message_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  // 13 pixels a line: the label's height is counted in such lines.
  QFont font = message_->font();
  font.setPixelSize(11);
  message_->setFont(font);

  showDialog_ = new QCheckBox(QStringLiteral("&Do not show dialog again"), this);
  showDialog_->setObjectName(QStringLiteral("cbShowDialog"));

  first_ = new QPushButton(yesNo ? QStringLiteral("&Yes") : QStringLiteral("&OK"), this);
  first_->setObjectName(yesNo ? QStringLiteral("btnYes") : QStringLiteral("btnOK"));
  first_->setMinimumWidth(80);
  connect(first_, &QPushButton::clicked, this,
          [this] { Press(yesNo_ ? base::CustomButton::Yes : base::CustomButton::Ok); });

  auto* top = new QHBoxLayout;
  top->setSpacing(14);
  top->addWidget(iconBox, 0, Qt::AlignTop);
  top->addWidget(message_, 1, Qt::AlignTop);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(showDialog_);
  bottom->addStretch(1);
  bottom->addWidget(first_);
  if (yesNo) {
    no_ = new QPushButton(QStringLiteral("&No"), this);
    no_->setObjectName(QStringLiteral("btnNo"));
    no_->setMinimumWidth(80);
    connect(no_, &QPushButton::clicked, this, [this] { Press(base::CustomButton::No); });
    bottom->addWidget(no_);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 12, 14, 10);
  layout->addLayout(top);
  layout->addStretch(1);
  layout->addLayout(bottom);
}

void CustomDialogMsg::Prepare(const base::CustomDialogRequest& request) {
  const QString text = MessageLines(request.message);
  message_->setText(text);
  message_->setFixedHeight(base::CustomDialogLabelHeight(request.lines));
  setWindowTitle(ToQString(request.title));
  setAccessibleName(ToQString(request.title));
  const auto shownIcon = static_cast<size_t>(request.icon);
  for (size_t i = 0; i < icons_.size(); ++i) icons_[i]->setVisible(i == shownIcon);

  if (request.showCheckBox) showDialog_->setChecked(false);
  showDialog_->setVisible(request.showCheckBox);

  // Wide enough for the longest line, within bounds.
  const QFontMetrics metrics(message_->font());
  int textWidth = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
  const int width = std::clamp(textWidth + kIconSide + 14 + 28 + 8, kMinimumWidth, kMaximumWidth);
  setFixedSize(width, base::CustomDialogHeight(request.lines));

  // A question that may destroy something answers "No" to a plain Enter.
  QPushButton* focused = no_ ? no_ : first_;
  focused->setDefault(true);
  focused->setFocus();
}

base::CustomDialogResult CustomDialogMsg::Present(const base::CustomDialogRequest& request, QWidget* owner) {
  Prepare(request);
  if (owner) {
    QRect frame(QPoint(), size());
    frame.moveCenter(owner->window()->frameGeometry().center());
    move(frame.topLeft());
  }
  pressed_ = base::CustomButton::Closed;
  exec();
  return {pressed_, showDialog_->isChecked()};
}

void CustomDialogMsg::Press(base::CustomButton button) {
  pressed_ = button;
  accept();
}

void CustomDialogMsg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  raise();
  activateWindow();
}

void CustomDialogMsg::keyPressEvent(QKeyEvent* event) {
  // Escape closes without a button: nothing is recorded.
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace gui
