#pragma once
// The item model of the machine tree list: two columns, "Caption" and "Value", over a copy
// of the core's tree taken on the user-interface thread whenever the tree reports a change
// (loaders change it from their thread; the copy never changes under the view). Sorting
// follows the tree's compare rule.
#include <QAbstractItemModel>
#include <QIcon>
#include <unordered_map>
#include <vector>

#include "discovery/MachineTree.h"

namespace gui {

// What a drag from the machine tree carries: the dragged machines' IDs, as text, one a line.
inline constexpr char kMachineIdsMimeType[] = "application/x-quorvane-machine-ids";

class MachineTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit MachineTreeModel(discovery::MachineTree& tree, QObject* parent = nullptr);
  ~MachineTreeModel() override;

  // Takes a new copy of the tree (views keep their expanded and selected nodes by key).
  void Reload();
  discovery::NodeKey KeyOf(const QModelIndex& index) const;
  QModelIndex IndexOf(discovery::NodeKey key, int column = 0) const;
  // The node as last copied.
  const discovery::TreeNode* NodeOf(const QModelIndex& index) const;
  // Makes the drag's data: the view sets it before a drag starts.
  void SetDragIds(std::vector<int32_t> ids) { dragIds_ = std::move(ids); }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  void sort(int column, Qt::SortOrder order) override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

 signals:
  void aboutToReload();
  void reloaded();

 private:
  struct Item {
    discovery::TreeNode node;
    int parent = -1;            // item index, -1 for a root
    int row = 0;                // position among its siblings as sorted
    std::vector<int> children;  // item indexes as sorted
  };
  void SortChildren(std::vector<int>& children);
  void Renumber(std::vector<int>& children);
  QIcon IconFor(int image) const;

  discovery::MachineTree& tree_;
  std::vector<Item> items_;
  std::vector<int> roots_;
  std::unordered_map<discovery::NodeKey, int> byKey_;
  int sortColumn_ = 0;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  std::vector<int32_t> dragIds_;
  QIcon provider_, domain_, machine_, unreachable_, folder_;
};

}  // namespace gui
