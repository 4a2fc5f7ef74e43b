#include "gui/grids/TVozDbGrid.h"

#include <QAbstractItemModel>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "app/GridColumnMenu.h"
#include "gui/grids/ColumnSelector.h"
#include "gui/grids/FilterRow.h"
#include "gui/grids/GridDelegate.h"
#include "gui/grids/GridHeader.h"
#include "gui/grids/GroupPanel.h"
#include "gui/grids/GroupingProxy.h"
#include "gui/widgets/QtText.h"

namespace gui {

namespace {

tables::GridLayout LayoutOf(const TableModel& model) {
  tables::GridLayout layout;
  for (const TableColumn& column : model.Columns())
    layout.columns.push_back({.field = column.field, .caption = ToStdString(column.caption), .width = column.width});
  return layout;
}

tables::GridColumn* ColumnOf(tables::GridLayout& layout, size_t field) {
  const std::optional<size_t> at = layout.ColumnOf(field);
  return at ? &layout.columns[*at] : nullptr;
}

void Ungroup(tables::GridLayout& layout, size_t field) {
  std::erase_if(layout.groups, [field](const tables::SortKey& key) { return key.field == field; });
}

}  // namespace

struct TVozDbGrid::MenuActions {
  QAction* ascending;
  QAction* descending;
  QAction* groupBy;
  QAction* remove;
  QAction* selector;
  QAction* left;
  QAction* right;
  QAction* center;
};

TVozDbGrid::TVozDbGrid(TableModel* model, GridOptions options, QWidget* parent)
    : TVozDbGrid(model, LayoutOf(*model), options, parent) {
  // A dialog's few columns fill its width.
  horizontalHeader()->setStretchLastSection(true);
}

TVozDbGrid::TVozDbGrid(TableModel* model, tables::GridLayout layout, GridOptions options, QWidget* parent)
    : QTableView(parent),
      model_(model),
      proxy_(new GroupingProxy(model, std::move(layout), this)),
      header_(new GridHeader(Id(), this)),
      selector_(new ColumnSelector(this)),
      columnMenu_(new QMenu(this)),
      options_(options) {
  model_->setParent(this);
  setHorizontalHeader(header_);
  setModel(proxy_);
  setItemDelegate(new GridDelegate(*proxy_, this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setWordWrap(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  header_->setSortIndicatorShown(options_.sortable);

  if (options_.groupable) {
    groupPanel_ = new GroupPanel(Id());
    header_->SetTopWidget(groupPanel_);
    connect(groupPanel_, &GroupPanel::columnDropped, this, [this](const ColumnDrag& drag, int position) {
      Drop(drag, ColumnOrigin::GroupPanel, position);
    });
    connect(groupPanel_, &GroupPanel::directionToggled, this, [this](size_t field) {
      EditLayout([field](tables::GridLayout& edited) {
        for (tables::SortKey& key : edited.groups)
          if (key.field == field) key.descending = !key.descending;
      });
    });
  }
  connect(header_, &GridHeader::columnDropped, this,
          [this](const ColumnDrag& drag, int position) { Drop(drag, ColumnOrigin::Header, position); });
  connect(header_, &GridHeader::columnMenuRequested, this, &TVozDbGrid::PopupColumnMenu);
  connect(header_, &QHeaderView::sectionClicked, this, &TVozDbGrid::HeaderClicked);
  connect(header_, &QHeaderView::sectionResized, this,
          [this](int column, int, int size) { ColumnResized(column, size); });
  connect(selector_, &ColumnSelector::columnDropped, this,
          [this](const ColumnDrag& drag) { Drop(drag, ColumnOrigin::Selector, 0); });

  if (options_.selection == GridSelection::OneRow) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setAlternatingRowColors(true);
    setTabKeyNavigation(false);
    connect(this, &QTableView::doubleClicked, this, [this] { emit editRequested(); });
  } else {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setVisible(false);
  }

  // The picked rows outlive a reset (a new filter, the list replaced, a big change): they
  // are remembered while the rows still say which they are.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    RememberSelection();
    sourceResetting_ = true;
  });
  connect(proxy_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    if (!sourceResetting_) RememberSelection();
  });
  connect(proxy_, &QAbstractItemModel::modelReset, this, [this] {
    sourceResetting_ = false;
    RestoreSelection();
  });
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(proxy_, signal, this, &TVozDbGrid::UpdateSpans);
  connect(proxy_, &QAbstractItemModel::layoutChanged, this, &TVozDbGrid::UpdateSpans);
  // Sections hidden and sized anew, and the spans with them.
  connect(proxy_, &QAbstractItemModel::columnsMoved, this, &TVozDbGrid::ApplyLayout);
  connect(proxy_, &QAbstractItemModel::modelReset, this, &TVozDbGrid::ApplyLayout);

  BuildColumnMenu();
  ApplyLayout();
  connect(&follow_, &QTimer::timeout, model_, &TableModel::Sync);
}

TVozDbGrid::~TVozDbGrid() = default;

const tables::GridLayout& TVozDbGrid::Layout() const { return proxy_->Layout(); }

void TVozDbGrid::SetLayout(tables::GridLayout layout) {
  proxy_->SetLayout(std::move(layout));
  ApplyLayout();
}

void TVozDbGrid::EditLayout(const std::function<void(tables::GridLayout&)>& edit) {
  tables::GridLayout layout = Layout();
  edit(layout);
  SetLayout(std::move(layout));
}

void TVozDbGrid::ShowFilterRow(tables::DataTable& table, bool caseInsensitive) {
  filterRow_ = new FilterRow(*header_, *proxy_, table, caseInsensitive);
  header_->SetBottomWidget(filterRow_);
  connect(filterRow_, &FilterRow::applied, model_, &TableModel::Sync);
  connect(header_, &QHeaderView::sectionResized, filterRow_, &FilterRow::Place);
  connect(header_, &QHeaderView::geometriesChanged, filterRow_, &FilterRow::Place);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, filterRow_, &FilterRow::Place);
  connect(proxy_, &QAbstractItemModel::columnsMoved, filterRow_, &FilterRow::Place);
  connect(proxy_, &QAbstractItemModel::modelReset, filterRow_, &FilterRow::TakeColumns);
  updateGeometries();
  filterRow_->Place();
}

void TVozDbGrid::ApplyLayout() {
  applying_ = true;
  const tables::GridLayout& layout = Layout();
  for (const tables::GridColumn& column : layout.columns) {
    const int section = proxy_->ColumnOf(column.field);
    const bool hidden = !column.visible || layout.IsGrouped(column.field);
    header_->setSectionHidden(section, hidden);
    if (!hidden && header_->sectionSize(section) != column.width) header_->resizeSection(section, column.width);
  }
  // The header shows how the rows are ordered by its first key.
  int sorted = -1;
  Qt::SortOrder order = Qt::AscendingOrder;
  if (options_.sortable && !layout.sort.empty() && !layout.IsGrouped(layout.sort.front().field)) {
    sorted = proxy_->ColumnOf(layout.sort.front().field);
    order = layout.sort.front().descending ? Qt::DescendingOrder : Qt::AscendingOrder;
  }
  header_->setSortIndicatorShown(sorted >= 0);
  header_->setSortIndicator(sorted, order);

  if (groupPanel_) {
    std::vector<GroupPanel::Group> groups;
    for (const tables::SortKey& key : layout.groups) {
      const int column = proxy_->ColumnOf(key.field);
      const QString caption = column >= 0 ? proxy_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                                          : ToQString(model_->Table().Fields().at(key.field).Caption());
      groups.push_back({key.field, caption, key.descending});
    }
    groupPanel_->SetGroups(groups);
  }
  std::vector<ColumnSelector::Column> hidden;
  for (const tables::GridColumn& column : layout.columns)
    if (!column.visible && !layout.IsGrouped(column.field)) hidden.push_back({column.field, ToQString(column.caption)});
  selector_->SetColumns(hidden);
  applying_ = false;
  UpdateSpans();
  if (filterRow_) filterRow_->Place();
}

void TVozDbGrid::UpdateSpans() {
  clearSpans();
  if (Layout().groups.empty()) return;
  const int anchor = FirstShownColumn();
  if (anchor < 0) return;
  const int width = proxy_->columnCount() - anchor;
  if (width < 2) return;
  for (int row = 0; row < proxy_->rowCount(); ++row)
    if (proxy_->IsGroupRow(row)) setSpan(row, anchor, 1, width);
}

int TVozDbGrid::FirstShownColumn() const {
  for (int column = 0; column < proxy_->columnCount(); ++column)
    if (!header_->isSectionHidden(column)) return column;
  return -1;
}

void TVozDbGrid::ColumnResized(int column, int size) {
  if (applying_ || size <= 0 || header_->isSectionHidden(column)) return;
  // A stretched last column keeps the width it was given.
  if (header_->stretchLastSection() && header_->visualIndex(column) == header_->count() - 1) return;
  tables::GridLayout layout = Layout();
  tables::GridColumn* shown = ColumnOf(layout, proxy_->FieldOf(column));
  if (shown == nullptr || shown->width == size) return;
  shown->width = size;
  proxy_->SetLayout(std::move(layout));
}

void TVozDbGrid::HeaderClicked(int column) {
  if (!options_.sortable || column < 0) return;
  const size_t field = proxy_->FieldOf(column);
  EditLayout([field](tables::GridLayout& layout) {
    const bool descending = layout.sort.size() == 1 && layout.sort.front().field == field && !layout.sort.front().descending;
    layout.sort = {{.field = field, .descending = descending}};
  });
}

void TVozDbGrid::BuildColumnMenu() {
  columnMenu_->setObjectName(QStringLiteral("ColumnMenu"));
  const auto add = [this](QMenu* menu, std::string_view text, const char* name) {
    QAction* action = menu->addAction(ToQString(text));
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  actions_ = std::make_unique<MenuActions>();
  MenuActions& a = *actions_;
  a.ascending = add(columnMenu_, app::kSortAscending, "mniSortAscending");
  a.descending = add(columnMenu_, app::kSortDescending, "mniSortDescending");
  columnMenu_->addSeparator();
  a.groupBy = add(columnMenu_, app::kGroupByThisColumn, "mniGroupByThisColumn");
  a.remove = add(columnMenu_, app::kRemoveThisColumn, "mniRemoveThisColumn");
  a.selector = add(columnMenu_, app::kColumnSelector, "mniColumnSelector");
  columnMenu_->addSeparator();
  QMenu* alignment = columnMenu_->addMenu(ToQString(app::kAlignment));
  alignment->setObjectName(QStringLiteral("mniAlignment"));
  a.left = add(alignment, app::kAlignLeft, "mniAlignLeft");
  a.right = add(alignment, app::kAlignRight, "mniAlignRight");
  a.center = add(alignment, app::kAlignCenter, "mniAlignCenter");
  QAction* bestFit = add(columnMenu_, app::kBestFit, "mniBestFit");
  columnMenu_->addSeparator();
  QAction* bestFitAll = add(columnMenu_, app::kBestFitAllColumns, "mniBestFitAllColumns");
  for (QAction* check : {a.ascending, a.descending, a.selector, a.left, a.right, a.center}) check->setCheckable(true);

  const auto field = [this] { return proxy_->FieldOf(menuColumn_); };
  const auto sort = [this, field](bool descending) {
    EditLayout([&](tables::GridLayout& layout) { layout.sort = {{.field = field(), .descending = descending}}; });
  };
  connect(a.ascending, &QAction::triggered, this, [sort] { sort(false); });
  connect(a.descending, &QAction::triggered, this, [sort] { sort(true); });
  connect(a.groupBy, &QAction::triggered, this, [this, field] {
    Move({Id(), field(), ColumnOrigin::Header}, ColumnOrigin::GroupPanel, static_cast<int>(Layout().groups.size()));
  });
  connect(a.remove, &QAction::triggered, this, [this, field] {
    EditLayout([&](tables::GridLayout& layout) {
      if (tables::GridColumn* column = ColumnOf(layout, field())) column->visible = false;
    });
  });
  connect(a.selector, &QAction::triggered, this, &TVozDbGrid::ToggleSelector);
  const auto align = [this, field](tables::ColumnAlignment to) {
    EditLayout([&](tables::GridLayout& layout) {
      if (tables::GridColumn* column = ColumnOf(layout, field())) column->alignment = to;
    });
  };
  connect(a.left, &QAction::triggered, this, [align] { align(tables::ColumnAlignment::Left); });
  connect(a.right, &QAction::triggered, this, [align] { align(tables::ColumnAlignment::Right); });
  connect(a.center, &QAction::triggered, this, [align] { align(tables::ColumnAlignment::Center); });
  connect(bestFit, &QAction::triggered, this, [this] { resizeColumnToContents(menuColumn_); });
  connect(bestFitAll, &QAction::triggered, this, [this] {
    for (int column = 0; column < proxy_->columnCount(); ++column)
      if (!header_->isSectionHidden(column)) resizeColumnToContents(column);
  });
}

void TVozDbGrid::PopupColumnMenu(int column, const QPoint& globalPos) {
  if (column < 0 || column >= proxy_->columnCount()) return;
  menuColumn_ = column;
  const size_t field = proxy_->FieldOf(column);
  const tables::GridLayout& layout = Layout();
  app::ColumnMenuFacts facts;
  facts.sortsByHeaderClick = options_.sortable;
  facts.groups = groupPanel_ != nullptr;
  const auto& modelColumns = model_->Columns();
  const auto modelColumn = std::ranges::find(modelColumns, field, &TableColumn::field);
  facts.columnGroupable = modelColumn != modelColumns.end() && !modelColumn->statusImage;
  for (const tables::SortKey& key : layout.sort)
    if (key.field == field) facts.sortedDescending = key.descending;
  facts.selectorOpen = selector_->isVisible();
  if (const std::optional<size_t> at = layout.ColumnOf(field)) facts.alignment = layout.columns[*at].alignment;
  const app::ColumnMenuState state = app::ColumnMenuStateFor(facts);
  MenuActions& a = *actions_;
  a.ascending->setVisible(state.sortShown);
  a.descending->setVisible(state.sortShown);
  a.ascending->setChecked(state.ascendingChecked);
  a.descending->setChecked(state.descendingChecked);
  a.groupBy->setVisible(state.groupByShown);
  a.selector->setChecked(state.selectorChecked);
  a.left->setChecked(state.alignmentChecked == tables::ColumnAlignment::Left);
  a.right->setChecked(state.alignmentChecked == tables::ColumnAlignment::Right);
  a.center->setChecked(state.alignmentChecked == tables::ColumnAlignment::Center);
  columnMenu_->popup(globalPos);
}

void TVozDbGrid::ToggleSelector() {
  if (selector_->isVisible()) {
    selector_->hide();
    return;
  }
  selector_->move(mapToGlobal(QPoint(width() - selector_->width() - 20, 20)));
  selector_->show();
  selector_->raise();
}

void TVozDbGrid::Drop(const ColumnDrag& drag, ColumnOrigin target, int position) {
  if (drag.grid != Id()) return;
  if (target == ColumnOrigin::GroupPanel && !groupPanel_) return;
  // Taken in once the drag is over: the drop may take away the widget it started from.
  QTimer::singleShot(0, this, [this, drag, target, position] { Move(drag, target, position); });
}

void TVozDbGrid::Move(const ColumnDrag& drag, ColumnOrigin target, int position) {
  if (!Layout().ColumnOf(drag.field)) return;
  EditLayout([&](tables::GridLayout& layout) {
      const size_t field = drag.field;
      tables::GridColumn* column = ColumnOf(layout, field);
      if (column == nullptr) return;
      switch (target) {
        case ColumnOrigin::Header: {
          // Before the column shown at `position` among those shown when it was dropped.
          std::vector<size_t> shown;
          for (const size_t at : layout.ShownColumns()) shown.push_back(layout.columns[at].field);
          const std::optional<size_t> before =
              static_cast<size_t>(position) < shown.size() ? std::optional(shown[static_cast<size_t>(position)])
                                                           : std::nullopt;
          std::erase(shown, field);
          Ungroup(layout, field);
          column->visible = true;
          if (before == field) return;
          const tables::GridColumn moved = *column;
          std::erase_if(layout.columns, [field](const tables::GridColumn& c) { return c.field == field; });
          auto at = layout.columns.end();
          if (before)
            at = std::ranges::find(layout.columns, *before, &tables::GridColumn::field);
          else if (!shown.empty())
            at = std::next(std::ranges::find(layout.columns, shown.back(), &tables::GridColumn::field));
          layout.columns.insert(at, moved);
          break;
        }
        case ColumnOrigin::GroupPanel: {
          auto& groups = layout.groups;
          const auto was = std::ranges::find(groups, field, &tables::SortKey::field);
          size_t at = std::min(static_cast<size_t>(position), groups.size());
          tables::SortKey key{.field = field};
          if (was != groups.end()) {
            key = *was;
            if (static_cast<size_t>(was - groups.begin()) < at) --at;
            groups.erase(was);
          }
          groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(std::min(at, groups.size())), key);
          std::erase_if(layout.sort, [field](const tables::SortKey& k) { return k.field == field; });
          column->visible = true;  // shown again when ungrouped
          break;
        }
        case ColumnOrigin::Selector:
          Ungroup(layout, field);
          column->visible = false;
          break;
      }
  });
}

std::vector<tables::Bookmark> TVozDbGrid::SelectedBookmarks() const {
  std::vector<char> picked(static_cast<size_t>(model_->rowCount()), 0);
  for (const QItemSelectionRange& range : selectionModel()->selection())
    for (int row = range.top(); row <= range.bottom(); ++row)
      for (const int source : proxy_->SourceRowsUnder(row)) picked[static_cast<size_t>(source)] = 1;
  std::vector<tables::Bookmark> bookmarks;
  for (size_t source = 0; source < picked.size(); ++source)
    if (picked[source]) bookmarks.push_back(model_->RowAt(static_cast<int>(source)).GetBookmark());
  return bookmarks;
}

size_t TVozDbGrid::SelectedCount() const { return SelectedBookmarks().size(); }

std::optional<tables::Bookmark> TVozDbGrid::CurrentRow() const {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return std::nullopt;
  return model_->BookmarkAt(proxy_->SourceRow(current.row()));
}

void TVozDbGrid::SelectRow(int viewRow) {
  if (viewRow < 0 || viewRow >= proxy_->rowCount()) return;
  setCurrentIndex(proxy_->index(viewRow, std::max(FirstShownColumn(), 0)));
  selectRow(viewRow);
}

void TVozDbGrid::MoveToFirstRow() { MoveToSourceRow(0); }

void TVozDbGrid::MoveToLastRow() { MoveToSourceRow(model_->rowCount() - 1); }

void TVozDbGrid::MoveToSourceRow(int sourceRow) {
  if (sourceRow < 0 || sourceRow >= model_->rowCount()) return;
  const int row = proxy_->Reveal(sourceRow);
  const QModelIndex index = proxy_->index(row, std::max(FirstShownColumn(), 0));
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  scrollTo(index);
}

const tables::Row& TVozDbGrid::RowAtView(int viewRow) const {
  static const tables::Row kNone;
  const int source = proxy_->SourceRow(viewRow);
  return source < 0 ? kNone : model_->RowAt(source);
}

void TVozDbGrid::RememberSelection() {
  keptSelection_.clear();
  for (const QItemSelectionRange& range : selectionModel()->selection())
    for (int row = range.top(); row <= range.bottom(); ++row)
      if (const std::optional<tables::Bookmark> b = model_->BookmarkAt(proxy_->SourceRow(row))) keptSelection_.push_back(*b);
  keptCurrent_ = CurrentRow();
  keptColumn_ = currentIndex().column();
}

void TVozDbGrid::RestoreSelection() {
  std::vector<int> rows;
  for (const tables::Bookmark& bookmark : keptSelection_) {
    const int row = proxy_->RowOfSource(model_->RowOf(bookmark));
    if (row >= 0) rows.push_back(row);
  }
  std::ranges::sort(rows);
  QItemSelection selection;
  const int lastColumn = proxy_->columnCount() - 1;
  for (size_t i = 0; i < rows.size();) {
    size_t j = i + 1;
    while (j < rows.size() && rows[j] == rows[j - 1] + 1) ++j;
    selection.select(proxy_->index(rows[i], 0), proxy_->index(rows[j - 1], lastColumn));
    i = j;
  }
  if (!selection.isEmpty()) selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  const int current = keptCurrent_ ? proxy_->RowOfSource(model_->RowOf(*keptCurrent_)) : -1;
  if (current >= 0) {
    const int column = keptColumn_ >= 0 && keptColumn_ <= lastColumn ? keptColumn_ : std::max(FirstShownColumn(), 0);
    selectionModel()->setCurrentIndex(proxy_->index(current, column), QItemSelectionModel::NoUpdate);
  } else if (options_.selection == GridSelection::OneRow && proxy_->rowCount() > 0) {
    // The current row left: the first row takes its place, so that the owner's commands
    // still have one.
    SelectRow(0);
  }
  keptSelection_.clear();
  keptCurrent_.reset();
}

bool TVozDbGrid::ToggleGroupAt(const QPoint& position, bool arrowOnly) {
  const QModelIndex index = indexAt(position);
  if (!index.isValid() || !proxy_->IsGroupRow(index.row())) return false;
  const QRect rect = visualRect(proxy_->index(index.row(), std::max(FirstShownColumn(), 0)));
  if (arrowOnly && !GridDelegate::ArrowRect(rect, proxy_->GroupLevel(index.row())).contains(position)) return false;
  proxy_->SetExpanded(index.row(), !proxy_->IsExpanded(index.row()));
  return true;
}

void TVozDbGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (ToggleGroupAt(event->position().toPoint(), true)) {
      SelectRow(index.row());
      return;
    }
  }
  QTableView::mousePressEvent(event);
}

void TVozDbGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && ToggleGroupAt(event->position().toPoint(), false)) return;
  QTableView::mouseDoubleClickEvent(event);
}

QModelIndex TVozDbGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  // Whole rows are picked: Home and End go to the first and the last row.
  if ((cursorAction == MoveHome || cursorAction == MoveEnd) && proxy_->rowCount() > 0) {
    const int column = currentIndex().isValid() ? currentIndex().column() : std::max(FirstShownColumn(), 0);
    return proxy_->index(cursorAction == MoveHome ? 0 : proxy_->rowCount() - 1, column);
  }
  return QTableView::moveCursor(cursorAction, modifiers);
}

void TVozDbGrid::keyPressEvent(QKeyEvent* event) {
  if (state() == EditingState) {
    QTableView::keyPressEvent(event);
    return;
  }
  const int key = event->key();
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  const int row = currentIndex().row();
  if (plain && proxy_->IsGroupRow(row)) {
    const bool expanded = proxy_->IsExpanded(row);
    if ((key == Qt::Key_Left && expanded) || key == Qt::Key_Minus) {
      proxy_->SetExpanded(row, false);
      return;
    }
    if (key == Qt::Key_Left) {
      SelectRow(proxy_->GroupRowOf(row));
      return;
    }
    if ((key == Qt::Key_Right && !expanded) || key == Qt::Key_Plus) {
      proxy_->SetExpanded(row, true);
      return;
    }
  }
  if (plain && key == Qt::Key_F2) {
    EditCurrent();
    return;
  }
  if (options_.selection == GridSelection::OneRow) {
    if (plain && key == Qt::Key_Delete) {
      emit deleteRequested();
      return;
    }
    if (options_.enterEdits && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      emit editRequested();
      return;
    }
  } else {
    if (plain && key == Qt::Key_Delete) {
      emit deleteRequested();
      return;
    }
    if (plain && key == Qt::Key_Insert) {
      Insert();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

void TVozDbGrid::EditCurrent() {
  QModelIndex current = currentIndex();
  if (!current.isValid() || proxy_->IsGroupRow(current.row())) return;
  if (!(proxy_->flags(current) & Qt::ItemIsEditable)) {
    // The first editable column shown.
    current = {};
    for (int column = 0; column < proxy_->columnCount() && !current.isValid(); ++column) {
      const QModelIndex cell = proxy_->index(currentIndex().row(), column);
      if (!header_->isSectionHidden(column) && (proxy_->flags(cell) & Qt::ItemIsEditable)) current = cell;
    }
    if (!current.isValid()) return;
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
  }
  edit(current);
}

void TVozDbGrid::Insert() {
  if (!onInsert_) return;
  const std::optional<tables::Bookmark> added = onInsert_();
  model_->Sync();
  if (!added) return;
  const int row = proxy_->Reveal(model_->RowOf(*added));
  if (row < 0) return;  // the filter hides it
  clearSelection();
  SelectRow(row);
  EditCurrent();
}

void TVozDbGrid::FollowTable(std::chrono::milliseconds interval) {
  following_ = true;
  follow_.setInterval(interval);
  if (isVisible()) follow_.start();
}

void TVozDbGrid::showEvent(QShowEvent* event) {
  model_->Sync();
  if (following_) follow_.start();
  QTableView::showEvent(event);
}

void TVozDbGrid::hideEvent(QHideEvent* event) {
  follow_.stop();
  QTableView::hideEvent(event);
}

}  // namespace gui
