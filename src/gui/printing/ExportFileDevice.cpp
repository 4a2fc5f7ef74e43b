#include "gui/printing/ExportFileDevice.h"

namespace gui {

qint64 ExportFileDevice::writeData(const char* data, qint64 size) {
  if (failure_) return -1;
  try {
    file_.Write(std::string_view(data, static_cast<size_t>(size)));
  } catch (const app::ExportError& e) {
    failure_ = e.what();
    return -1;
  }
  return size;
}

}  // namespace gui
