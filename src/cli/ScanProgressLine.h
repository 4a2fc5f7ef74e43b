#pragma once
// The progress of a scan (or a connection check) on a terminal: one line, redrawn in place,
// with a bar, machines done of all, and the status bar's text (which machine the job is
// at), kept one column short of the terminal's width so that it never wraps.
#include <string>

#include "app/MainController.h"
#include "cli/Command.h"

namespace cli {

class ScanProgressLine {
 public:
  explicit ScanProgressLine(Io& io) : io_(io) {}

  void Show(const app::MainController& controller);
  // `done` of `total` with a status text.
  void Show(int done, int total, const std::string& status);
  void Clear();

 private:
  Io& io_;
  std::string shown_;
};

}  // namespace cli
