#pragma once
// A write-only device over an export file, so that Qt's PDF output goes into the temporary
// file that replaces the target only when the document is complete.
#include <QIODevice>
#include <optional>
#include <string>

#include "app/export/ExportFile.h"

namespace gui {

class ExportFileDevice final : public QIODevice {
 public:
  // `file` must outlive the device.
  explicit ExportFileDevice(app::ExportFile& file) : file_(file) {}

  // Why a write failed (a full disk ...), kept for the caller: Qt's painting goes on
  // regardless, and no error may be thrown through it.
  const std::optional<std::string>& Failure() const { return failure_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override;

 private:
  app::ExportFile& file_;
  std::optional<std::string> failure_;
};

}  // namespace gui
