#pragma once
// The group panel above a data grid's headers: a button for each field the rows are grouped
// by, outermost first. A header dropped here groups the rows by its column at that place; a
// button dragged back onto the headers ungroups it, dragged along the panel moves it; a
// click reverses its groups' order. Empty, it says what to do.
#include <QFrame>
#include <QString>
#include <vector>

#include "gui/grids/ColumnDrag.h"

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace gui {

inline constexpr char kGroupPanelHint[] = "Drag a column header here to group by that column";
inline constexpr char kGroupPanelName[] = "Group panel";
inline constexpr char kGroupButtonName[] = "Grouped by %1";
inline constexpr char kGroupButtonAscending[] = "ascending; click to reverse, drag onto the headers to ungroup";
inline constexpr char kGroupButtonDescending[] = "descending; click to reverse, drag onto the headers to ungroup";

class GroupPanel : public QFrame {
  Q_OBJECT

 public:
  struct Group {
    size_t field = 0;
    QString caption;
    bool descending = false;
  };

  explicit GroupPanel(const void* grid, QWidget* parent = nullptr);

  void SetGroups(const std::vector<Group>& groups);
  const std::vector<QToolButton*>& Buttons() const { return buttons_; }
  // Where a column dropped at `x` lands: the number of buttons left of it.
  int DropPosition(int x) const;

 signals:
  void columnDropped(const gui::ColumnDrag& drag, int position);
  void directionToggled(size_t field);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool Accepts(const QMimeData* mime) const;

  const void* grid_;
  QHBoxLayout* layout_;
  QLabel* hint_;
  std::vector<QToolButton*> buttons_;
};

}  // namespace gui
