#include "gui/widgets/IpAddressEdit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLatin1Char>
#include <QValidator>
#include <QWidget>

namespace gui {
namespace {

// Digits of one octet: a keystroke that would make the value pass 255 is refused, where an
// int validator takes 256 to 999 as text still being typed.
class OctetValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    if (input.isEmpty()) return Intermediate;
    for (const QChar c : input)
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Invalid;
    return input.toInt() <= 255 ? Acceptable : Invalid;
  }
};

}  // namespace

IpAddressEdit::IpAddressEdit(const QString& accessibleName, QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  for (size_t i = 0; i < segments_.size(); ++i) {
    auto* segment = new QLineEdit(QStringLiteral("0"));
    segment->setValidator(new OctetValidator(segment));
    segment->setMaxLength(3);
    segment->setFixedWidth(40);
    segment->setAlignment(Qt::AlignRight);
    segment->setAccessibleName(accessibleName + QStringLiteral(" part %1").arg(i + 1));
    segment->installEventFilter(this);
    connect(segment, &QLineEdit::textChanged, this, &IpAddressEdit::changed);
    layout->addWidget(segment);
    if (i + 1 < segments_.size()) layout->addWidget(new QLabel(QStringLiteral(".")));
    segments_[i] = segment;
  }
}

bool IpAddressEdit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    for (size_t i = 0; i < segments_.size(); ++i) {
      if (watched != segments_[i]) continue;
      if (key->text() == QStringLiteral(".")) {
        if (i + 1 < segments_.size()) {
          segments_[i + 1]->setFocus();
          segments_[i + 1]->selectAll();
        }
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

std::string IpAddressEdit::Text() const {
  std::string text;
  for (size_t i = 0; i < segments_.size(); ++i) text += (i ? "." : "") + std::to_string(segments_[i]->text().toInt());
  return text;
}

bool IpAddressEdit::AllZero() const {
  return std::all_of(segments_.begin(), segments_.end(), [](QLineEdit* s) { return s->text().toInt() == 0; });
}

void IpAddressEdit::Clear() {
  for (QLineEdit* s : segments_) s->setText(QStringLiteral("0"));
}

void IpAddressEdit::FocusFirst() { segments_[0]->setFocus(); }

}  // namespace gui
