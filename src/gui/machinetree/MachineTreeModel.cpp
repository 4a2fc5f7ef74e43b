#include "gui/machinetree/MachineTreeModel.h"

#include <QApplication>
#include <QBrush>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <algorithm>

#include "app/export/MachineTreeExport.h"
#include "gui/widgets/QtText.h"

namespace gui {
namespace {

// The machine icon with a red cross: a machine whose registry could not be reached.
QIcon RedMarked(const QIcon& icon) {
  QPixmap pixmap = icon.pixmap(16, 16);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::red, 2.5));
  painter.drawLine(3, 3, 13, 13);
  painter.drawLine(13, 3, 3, 13);
  return QIcon(pixmap);
}

}  // namespace

MachineTreeModel::MachineTreeModel(discovery::MachineTree& tree, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree) {
  QStyle* style = QApplication::style();
  provider_ = style->standardIcon(QStyle::SP_DriveNetIcon);
  domain_ = style->standardIcon(QStyle::SP_DirIcon);
  machine_ = style->standardIcon(QStyle::SP_ComputerIcon);
  unreachable_ = RedMarked(machine_);
  folder_ = style->standardIcon(QStyle::SP_DirOpenIcon);
  Reload();
}

MachineTreeModel::~MachineTreeModel() = default;

void MachineTreeModel::Reload() {
  emit aboutToReload();
  beginResetModel();
  items_.clear();
  roots_.clear();
  byKey_.clear();
  std::vector<discovery::TreeNode> nodes = tree_.Snapshot();
  items_.reserve(nodes.size());
  for (discovery::TreeNode& node : nodes) {
    const auto parent = byKey_.find(node.parent);
    const int index = static_cast<int>(items_.size());
    byKey_[node.key] = index;
    Item item;
    item.parent = parent == byKey_.end() ? -1 : parent->second;
    item.node = std::move(node);
    item.node.children.clear();
    items_.push_back(std::move(item));
    if (items_.back().parent < 0)
      roots_.push_back(index);
    else
      items_[static_cast<size_t>(items_.back().parent)].children.push_back(index);
  }
  SortChildren(roots_);
  for (Item& item : items_) SortChildren(item.children);
  endResetModel();
  emit reloaded();
}

void MachineTreeModel::SortChildren(std::vector<int>& children) {
  const bool descending = sortOrder_ == Qt::DescendingOrder;
  const int column = sortColumn_;
  std::stable_sort(children.begin(), children.end(), [&](int a, int b) {
    const discovery::TreeNode& x = items_[static_cast<size_t>(a)].node;
    const discovery::TreeNode& y = items_[static_cast<size_t>(b)].node;
    return discovery::CompareNodes(x.image, column == 0 ? x.caption : x.value, y.image,
                                   column == 0 ? y.caption : y.value, descending) < 0;
  });
  Renumber(children);
}

void MachineTreeModel::Renumber(std::vector<int>& children) {
  for (size_t i = 0; i < children.size(); ++i) items_[static_cast<size_t>(children[i])].row = static_cast<int>(i);
}

void MachineTreeModel::sort(int column, Qt::SortOrder order) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  emit layoutAboutToBeChanged();
  const QModelIndexList before = persistentIndexList();
  std::vector<std::pair<int, int>> keep;  // item and column of each persistent index
  for (const QModelIndex& index : before) keep.emplace_back(static_cast<int>(index.internalId()), index.column());
  sortColumn_ = column;
  sortOrder_ = order;
  SortChildren(roots_);
  for (Item& item : items_) SortChildren(item.children);
  QModelIndexList after;
  for (const auto& [item, col] : keep) after.push_back(createIndex(items_[static_cast<size_t>(item)].row, col, item));
  changePersistentIndexList(before, after);
  emit layoutChanged();
  QApplication::restoreOverrideCursor();
}

discovery::NodeKey MachineTreeModel::KeyOf(const QModelIndex& index) const {
  const discovery::TreeNode* node = NodeOf(index);
  return node == nullptr ? discovery::kNoNode : node->key;
}

const discovery::TreeNode* MachineTreeModel::NodeOf(const QModelIndex& index) const {
  if (!index.isValid()) return nullptr;
  return &items_[static_cast<size_t>(index.internalId())].node;
}

QModelIndex MachineTreeModel::IndexOf(discovery::NodeKey key, int column) const {
  const auto it = byKey_.find(key);
  if (it == byKey_.end()) return {};
  return createIndex(items_[static_cast<size_t>(it->second)].row, column, it->second);
}

QModelIndex MachineTreeModel::index(int row, int column, const QModelIndex& parent) const {
  const std::vector<int>& children =
      parent.isValid() ? items_[static_cast<size_t>(parent.internalId())].children : roots_;
  if (row < 0 || column < 0 || column > 1 || static_cast<size_t>(row) >= children.size()) return {};
  return createIndex(row, column, children[static_cast<size_t>(row)]);
}

QModelIndex MachineTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  const int parent = items_[static_cast<size_t>(child.internalId())].parent;
  if (parent < 0) return {};
  return createIndex(items_[static_cast<size_t>(parent)].row, 0, parent);
}

int MachineTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  return static_cast<int>(parent.isValid() ? items_[static_cast<size_t>(parent.internalId())].children.size()
                                           : roots_.size());
}

int MachineTreeModel::columnCount(const QModelIndex&) const { return 2; }

QIcon MachineTreeModel::IconFor(int image) const {
  switch (image) {
    case discovery::kImageProvider:
      return provider_;
    case discovery::kImageDomain:
      return domain_;
    case discovery::kImageMachine:
      return machine_;
    case discovery::kImageUnreachable:
      return unreachable_;
    case discovery::kImageAppsFolder:
      return folder_;
    default:
      return {};
  }
}

QVariant MachineTreeModel::data(const QModelIndex& index, int role) const {
  const discovery::TreeNode* node = NodeOf(index);
  if (node == nullptr) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      if (index.column() == 1) return ToQString(node->value);
      // The hidden "Value" column shows beside the caption.
      if (node->image == discovery::kImageDetail && !node->value.empty())
        return ToQString(node->caption) + QStringLiteral(": ") + ToQString(node->value);
      return ToQString(node->caption);
    case Qt::ToolTipRole:
      return node->value.empty() ? QVariant() : QVariant(ToQString(node->value));
    case Qt::DecorationRole:
      return index.column() == 0 ? QVariant(IconFor(node->image)) : QVariant();
    case Qt::ForegroundRole:
      return node->image == discovery::kImageUnreachable ? QVariant(QBrush(Qt::red)) : QVariant();
    default:
      return {};
  }
}

QVariant MachineTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return QString::fromLatin1(section == 0 ? app::kTreeCaptionColumn : app::kTreeValueColumn);
}

Qt::ItemFlags MachineTreeModel::flags(const QModelIndex& index) const {
  const discovery::TreeNode* node = NodeOf(index);
  if (node == nullptr) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled;
  const int image = node->image;
  if (image == discovery::kImageProvider || image == discovery::kImageDomain || discovery::IsMachineImage(image))
    flags |= Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
  return flags;
}

QStringList MachineTreeModel::mimeTypes() const { return {QString::fromLatin1(kMachineIdsMimeType)}; }

QMimeData* MachineTreeModel::mimeData(const QModelIndexList&) const {
  auto* data = new QMimeData;
  QByteArray ids;
  for (const int32_t id : dragIds_) ids += QByteArray::number(id) + '\n';
  data->setData(QString::fromLatin1(kMachineIdsMimeType), ids);
  return data;
}

}  // namespace gui
