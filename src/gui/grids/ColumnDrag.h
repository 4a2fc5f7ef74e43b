#pragma once
// A grid's column dragged with the mouse between the grid's header, its group panel and its
// column selector: what the drag carries and how it starts.
#include <QMimeData>
#include <cstddef>
#include <cstdint>
#include <optional>

class QPixmap;
class QWidget;

namespace gui {

inline constexpr char kColumnMimeType[] = "application/x-quorvane-grid-column";

enum class ColumnOrigin : uint8_t { Header, GroupPanel, Selector };

struct ColumnDrag {
  const void* grid = nullptr;  // the grid it belongs to: a column goes nowhere else
  size_t field = 0;
  ColumnOrigin origin = ColumnOrigin::Header;
  friend bool operator==(const ColumnDrag&, const ColumnDrag&) = default;
};

// The drag's data; the drag read back, nullopt for any other data.
QMimeData* ColumnMimeData(const ColumnDrag& drag);
std::optional<ColumnDrag> ReadColumnDrag(const QMimeData* data);

// Runs the drag from `source` until the mouse button is let go. What the drop does may
// delete `source` meanwhile.
void StartColumnDrag(QWidget* source, const ColumnDrag& drag, const QPixmap& picture);

}  // namespace gui
