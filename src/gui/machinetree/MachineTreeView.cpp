#include "gui/machinetree/MachineTreeView.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QModelIndex>
#include <QMouseEvent>
#include <QTreeView>
#include <QWidget>

namespace gui {

MachineTreeView::MachineTreeView(discovery::MachineTreeFrame& frame, MachineTreeModel* model, QWidget* parent)
    : QTreeView(parent), frame_(frame), model_(model) {
  setModel(model);
  setObjectName(QStringLiteral("tlMachineList"));
  setAccessibleName(QStringLiteral("Available Machines"));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setSortingEnabled(true);
  sortByColumn(0, Qt::AscendingOrder);
  setUniformRowHeights(true);
  setExpandsOnDoubleClick(false);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header()->setMinimumSectionSize(200);
  header()->setStretchLastSection(false);  // long detail rows scroll instead of being cut
  setColumnHidden(1, true);                // "Value" shows beside detail captions and as a tooltip
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &MachineTreeView::SelectionChanged);
}

void MachineTreeView::SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  for (const QModelIndex& index : deselected.indexes())
    if (index.column() == 0) std::erase(selected_, model_->KeyOf(index));
  if (enforcing_) return;
  // The selection rule: what the first selected node allows.
  std::vector<QModelIndex> refused;
  for (const QModelIndex& index : selected.indexes()) {
    if (index.column() != 0) continue;
    const discovery::NodeKey key = model_->KeyOf(index);
    if (discovery::MaySelect(frame_.Tree(), selected_, key))
      selected_.push_back(key);
    else
      refused.push_back(index);
  }
  if (refused.empty()) return;
  enforcing_ = true;
  for (const QModelIndex& index : refused)
    selectionModel()->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
  enforcing_ = false;
}

void MachineTreeView::SelectKeys(const std::vector<discovery::NodeKey>& keys) {
  selectionModel()->clearSelection();
  selected_.clear();
  for (const discovery::NodeKey key : keys) {
    const QModelIndex index = model_->IndexOf(key);
    if (index.isValid()) selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
}

void MachineTreeView::startDrag(Qt::DropActions actions) {
  std::vector<int32_t> ids;
  if (!frame_.SelectedMachineIDs(selected_, false, ids)) return;
  model_->SetDragIds(std::move(ids));
  QTreeView::startDrag(actions);
}

void MachineTreeView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

}  // namespace gui
