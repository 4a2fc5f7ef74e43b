#include "cli/ScanProgressLine.h"

#include <algorithm>
#include <ostream>
#include <string_view>

#include "base/Utf8Text.h"
#include "cli/VisibleText.h"

namespace cli {
namespace {

constexpr size_t kBarWidth = 20;
constexpr size_t kMinColumns = 12;

// Without the status pane's colour markup.
std::string PlainStatus(std::string text) {
  for (const std::string_view tag : {"<RED>", "</RED>"})
    for (size_t at; (at = text.find(tag)) != std::string::npos;) text.erase(at, tag.size());
  return VisibleText(text);
}

}  // namespace

void ScanProgressLine::Show(const app::MainController& controller) {
  Show(controller.Job().Finished(), controller.Job().Total(), controller.Views().StatusText());
}

void ScanProgressLine::Show(int done, int total, const std::string& status) {
  done = std::clamp(done, 0, std::max(total, 0));
  const size_t width = std::max<size_t>(io_.errColumns, kMinColumns) - 1;
  const size_t bar = std::min(kBarWidth, width / 4);
  const size_t filled = total > 0 ? static_cast<size_t>(done) * bar / static_cast<size_t>(total) : 0;
  std::string line = "[" + std::string(filled, '#') + std::string(bar - filled, '.') + "] " + std::to_string(done) +
                     "/" + std::to_string(total) + "  " + PlainStatus(status);
  line = std::string(base::Utf8Prefix(line, width));
  if (line == shown_) return;
  shown_ = line;
  io_.err << "\r" << line << "\x1b[K" << std::flush;
}

void ScanProgressLine::Clear() {
  if (!shown_.empty()) io_.err << "\r\x1b[K" << std::flush;
  shown_.clear();
}

}  // namespace cli
