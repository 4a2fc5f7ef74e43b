#include "gui/printing/PrintWait.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <exception>
#include <limits>
#include <thread>

namespace gui {

namespace {

constexpr int kShowProgress = 1;  // the first wait's end when the work goes on

struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

PrintWaitSettings& PrintWait() {
  static PrintWaitSettings settings;
  return settings;
}

bool RunPrinting(QWidget* parent, const QString& title, const std::function<bool(const PageProgress&)>& work) {
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) return work({});

  WaitCursor cursor;
  QProgressDialog progress(QString::fromLatin1(kPrintingStatus).arg(title), QStringLiteral("&Stop"), 0, 0, parent);
  progress.setObjectName(QString::fromLatin1(kPrintProgressName));
  progress.setWindowTitle(QString::fromLatin1(kPrintingCaption));
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  // It shows when this function says so, not on a timer of its own.
  progress.setMinimumDuration(std::numeric_limits<int>::max());
  std::atomic<bool> stop{false};
  QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&stop] { stop = true; });

  QEventLoop loop;
  std::atomic<bool> finished{false};
  bool result = false;
  std::exception_ptr error;
  {
    std::jthread worker([&] {
      try {
        result = work([&](int done, int total) {
          QMetaObject::invokeMethod(
              &progress,
              [&progress, done, total] {
                progress.setMaximum(total);
                progress.setValue(done);
              },
              Qt::QueuedConnection);
          return !stop.load();
        });
      } catch (...) {
        error = std::current_exception();
      }
      finished = true;
      QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    // While it is short the windows take no input (it waits in their queue); then the modal
    // progress dialog takes it, so no other command starts meanwhile.
    QTimer::singleShot(PrintWait().progressAfter, &loop, [&] {
      if (!finished) loop.exit(kShowProgress);
    });
    if (loop.exec(QEventLoop::ExcludeUserInputEvents) == kShowProgress) {
      progress.show();
      loop.exec();
    }
  }
  if (error) std::rethrow_exception(error);
  return result;
}

}  // namespace gui
