#pragma once
// The machine tree list: it keeps the nodes in the order they were selected, refuses a
// selection the tree's rule forbids, and drags the selected machines' IDs.
#include <QTreeView>
#include <vector>

#include "discovery/MachineTreeFrame.h"
#include "gui/machinetree/MachineTreeModel.h"

namespace gui {

class MachineTreeView : public QTreeView {
  Q_OBJECT
 public:
  MachineTreeView(discovery::MachineTreeFrame& frame, MachineTreeModel* model, QWidget* parent = nullptr);
  // The selected nodes in the order they were selected.
  const std::vector<discovery::NodeKey>& Selected() const { return selected_; }
  void SelectKeys(const std::vector<discovery::NodeKey>& keys);

 protected:
  void startDrag(Qt::DropActions actions) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  discovery::MachineTreeFrame& frame_;
  MachineTreeModel* model_;
  std::vector<discovery::NodeKey> selected_;
  bool enforcing_ = false;
};

}  // namespace gui
