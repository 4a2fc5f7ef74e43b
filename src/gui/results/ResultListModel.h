#pragma once
// An item model over one of the scan's result lists (the live list or the multi-tasking
// list of ScanViews): a line is the domain, the machine and a text, with a success or
// failure picture. Lines are appended, or the whole list is emptied or replaced (which the
// list's reset count tells); Sync tells the view which.
#include <QAbstractTableModel>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "tables/ListViewFile.h"

namespace gui {

class ResultListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // `lines` and `resets` are the list's in ScanViews, read on the UI thread only.
  ResultListModel(const std::vector<tables::ListViewLine>& lines, const uint64_t& resets, QStringList captions,
                  QObject* parent = nullptr);

  void Sync();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const std::vector<tables::ListViewLine>& lines_;
  const uint64_t& resets_;
  QStringList captions_;
  size_t shown_ = 0;
  uint64_t shownResets_ = 0;
};

}  // namespace gui
