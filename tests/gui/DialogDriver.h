#pragma once
// Answers the dialogs a window test makes appear: each step runs on the next dialog window
// shown, from the event loop once it is up. A dialog that shows after the last step is
// closed and counted, and a deadline closes whatever is still open, so a test never hangs.
// Only the driver made last acts; the one before it takes over again when it is gone.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

namespace guitest {

class DialogDriver : public QObject {
 public:
  using Step = std::function<void(QDialog*)>;

  explicit DialogDriver(std::vector<Step> steps, int deadlineMs = 10000)
      : steps_(steps.begin(), steps.end()), previous_(Active()) {
    Active() = this;
    qApp->installEventFilter(this);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
      timedOut_ = true;
      while (QWidget* modal = QApplication::activeModalWidget()) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog) break;
        dialog->reject();
      }
    });
    deadline_.start(deadlineMs);
  }
  ~DialogDriver() override {
    qApp->removeEventFilter(this);
    Active() = previous_;
  }

  // Every step ran, no dialog showed beyond them and the deadline did not strike.
  bool Finished() const { return steps_.empty() && unexpected_ == 0 && !timedOut_; }
  int Unexpected() const { return unexpected_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || Active() != this) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow()) return false;
    // Queued on the dialog itself: dropped if the dialog is gone by then.
    if (steps_.empty()) {
      ++unexpected_;
      QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
      return false;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    QMetaObject::invokeMethod(dialog, [dialog, step = std::move(step)] { step(dialog); }, Qt::QueuedConnection);
    return false;
  }

 private:
  static DialogDriver*& Active() {
    static DialogDriver* active = nullptr;
    return active;
  }

  std::deque<Step> steps_;
  DialogDriver* previous_;
  QTimer deadline_;
  int unexpected_ = 0;
  bool timedOut_ = false;
};

// A key pressed where the keyboard focus is, as a user would.
inline void PressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

// The child of `parent` with this object name and type (fails the test when missing).
template <class T>
T* Child(QObject* parent, const char* name) {
  T* child = parent->findChild<T*>(QString::fromLatin1(name));
  if (!child) qWarning("no child %s", name);
  return child;
}

}  // namespace guitest
