#pragma once
// Printing to a printer or a file runs on a worker: the window thread only waits, with the
// busy cursor and no input reaching the windows; if the work takes longer than a moment, a
// modal progress dialog shows the pages done and offers "&Stop". Called on any other
// thread, the work simply runs there.
#include <QString>
#include <chrono>
#include <functional>

#include "gui/printing/PagePainter.h"

class QWidget;

namespace gui {

inline constexpr char kPrintProgressName[] = "PrintProgress";  // the progress dialog's object name
inline constexpr char kPrintingStatus[] = "Printing %1...";
inline constexpr char kPrintingCaption[] = "Printing";

struct PrintWaitSettings {
  std::chrono::milliseconds progressAfter{400};  // how long the work runs before its progress shows
};
// The program's, changed by tests only.
PrintWaitSettings& PrintWait();

// Runs `work` (which paints and tells its pages to the progress it is given) and returns
// its result; an exception it throws is thrown here.
bool RunPrinting(QWidget* parent, const QString& title, const std::function<bool(const PageProgress&)>& work);

}  // namespace gui
