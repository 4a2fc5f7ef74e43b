#include "gui/results/ResultListModel.h"

#include "gui/widgets/QtText.h"
#include "gui/widgets/StatusImages.h"

namespace gui {

ResultListModel::ResultListModel(const std::vector<tables::ListViewLine>& lines, const uint64_t& resets,
                                 QStringList captions, QObject* parent)
    : QAbstractTableModel(parent),
      lines_(lines),
      resets_(resets),
      captions_(std::move(captions)),
      shown_(lines.size()),
      shownResets_(resets) {}

void ResultListModel::Sync() {
  if (resets_ != shownResets_ || lines_.size() < shown_) {
    beginResetModel();
    shown_ = lines_.size();
    shownResets_ = resets_;
    endResetModel();
    return;
  }
  if (lines_.size() == shown_) return;
  beginInsertRows({}, static_cast<int>(shown_), static_cast<int>(lines_.size()) - 1);
  shown_ = lines_.size();
  endInsertRows();
}

int ResultListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_);
}

int ResultListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<size_t>(index.row()) >= shown_) return {};
  const tables::ListViewLine& line = lines_[static_cast<size_t>(index.row())];
  const size_t column = static_cast<size_t>(index.column());
  if (role == Qt::DecorationRole && column == 0) return ResultImage(line.imageIndex);
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  if (column == 0) return ToQString(line.caption);
  return column - 1 < line.subItems.size() ? ToQString(line.subItems[column - 1]) : QString();
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions_.size())
    return captions_[section];
  return {};
}

}  // namespace gui
