#pragma once
// An item model over one of the scan's result lists (the live list or the multi-tasking
// list of ScanViews): a line is the domain, the machine and a text, with a success or
// failure picture. Lines are only ever appended or all cleared, which Sync tells the view.
#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "tables/ListViewFile.h"

namespace gui {

class ResultListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // `lines` is the list in ScanViews, read on the UI thread only.
  ResultListModel(const std::vector<tables::ListViewLine>& lines, QStringList captions, QObject* parent = nullptr);

  void Sync();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const std::vector<tables::ListViewLine>& lines_;
  QStringList captions_;
  size_t shown_ = 0;
  tables::ListViewLine lastShown_;  // tells a list cleared and refilled from one that grew
};

}  // namespace gui
