#pragma once
// The small pictures of the program's lists, drawn once: the machine queue's status images
// (0 "Online", 1 "Offline", 2 "Unknown") and the result lists' success and failure marks.
#include <QIcon>
#include <cstdint>

namespace gui {

QIcon StatusImage(int32_t imageIndex);
// The result lists' image index: 0 success, 1 failure.
QIcon ResultImage(int imageIndex);

}  // namespace gui
