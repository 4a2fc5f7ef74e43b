#include "gui/library/ProductKeysLibraryDialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/grids/TVozDbGrid.h"
#include "gui/library/ScanRuleDialog.h"
#include "gui/widgets/QtText.h"
#include "gui/widgets/WindowHeader.h"

namespace gui {

ProductKeysLibraryDialog::ProductKeysLibraryDialog(app::ProductKeysLibraryEditor& editor, QWidget* parent)
    : QDialog(parent),
      editor_(editor),
      pages_{Page{scan::RuleTable::DigitalProductId}, Page{scan::RuleTable::CustomProductKey}} {
  setObjectName(QStringLiteral("MachineProductKeysLibrary"));
  setWindowTitle(ToQString(app::kLibraryCaption));
  setAccessibleName(windowTitle());

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("PageControl"));
  tabs_->setAccessibleName(QStringLiteral("Rule tables"));
  for (Page& page : pages_) tabs_->addTab(MakePage(page), ToQString(app::RuleTableTextsOf(page.which).tab));

  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("btnClose"));
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(close);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(10, 4, 10, 0);
  body->addWidget(tabs_, 1);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 10);
  layout->addWidget(MakeWindowHeader(app::kLibraryHeader, app::kLibrarySubHeader, this));
  layout->addLayout(body, 1);
  resize(720, 440);
}

QWidget* ProductKeysLibraryDialog::MakePage(Page& page) {
  const app::RuleTableTexts& texts = app::RuleTableTextsOf(page.which);
  const bool dpid = page.which == scan::RuleTable::DigitalProductId;
  auto* widget = new QWidget;
  widget->setObjectName(dpid ? QStringLiteral("tsDigitalProductID") : QStringLiteral("tsCustomProductKey"));
  widget->setAccessibleName(QString(ToQString(texts.tab)).remove(QLatin1Char('&')));

  auto* model =
      new TableModel(editor_.Library().Table(page.which),
                     {{.field = scan::scan_rule::Name, .caption = ToQString(texts.nameColumn), .width = 200},
                      {.field = scan::scan_rule::RegistryKey, .caption = ToQString(app::kKeyColumn), .width = 250},
                      {.field = scan::scan_rule::RegistryName, .caption = ToQString(app::kValueNameColumn)}});
  page.grid = new TVozDbGrid(model, {.sortable = false, .selection = GridSelection::OneRow, .enterEdits = true}, widget);
  // Each command syncs the grid at once; following covers whatever else changes the rules
  // while the window shows (the window has no sync of its own).
  page.grid->FollowTable();
  page.grid->setObjectName(dpid ? QStringLiteral("grdDigitalProductID") : QStringLiteral("grdCustomProductKey"));
  page.grid->setAccessibleName(QString(ToQString(texts.tab)).remove(QLatin1Char('&')));

  auto* add = new QPushButton(QStringLiteral("Add New"), widget);
  add->setObjectName(QStringLiteral("btnAdd"));
  page.edit = new QPushButton(QStringLiteral("Edit Item"), widget);
  page.edit->setObjectName(QStringLiteral("btnEdit"));
  page.remove = new QPushButton(QStringLiteral("Delete Item"), widget);
  page.remove->setObjectName(QStringLiteral("btnDelete"));
  connect(add, &QPushButton::clicked, this, [this, &page] { AddRule(page); });
  connect(page.edit, &QPushButton::clicked, this, [this, &page] { EditRule(page); });
  connect(page.remove, &QPushButton::clicked, this, [this, &page] { DeleteRule(page); });
  connect(page.grid, &TVozDbGrid::editRequested, this, [this, &page] { EditRule(page); });
  connect(page.grid, &TVozDbGrid::deleteRequested, this, [this, &page] { DeleteRule(page); });

  auto* menu = new QMenu(page.grid);
  menu->setObjectName(QStringLiteral("PopupMenu"));
  connect(menu->addAction(QStringLiteral("&Add Item")), &QAction::triggered, this, [this, &page] { AddRule(page); });
  page.editItem = menu->addAction(QStringLiteral("&Edit Item"));
  page.deleteItem = menu->addAction(QStringLiteral("&Delete Item"));
  page.clearAll = menu->addAction(QStringLiteral("&Clear All"));
  connect(page.editItem, &QAction::triggered, this, [this, &page] { EditRule(page); });
  connect(page.deleteItem, &QAction::triggered, this, [this, &page] { DeleteRule(page); });
  connect(page.clearAll, &QAction::triggered, this, [this, &page] { ClearRules(page); });
  page.grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(page.grid, &QWidget::customContextMenuRequested, menu,
          [grid = page.grid, menu](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });

  auto* side = new QVBoxLayout;
  side->addWidget(add);
  side->addWidget(page.edit);
  side->addWidget(page.remove);
  side->addStretch(1);
  auto* layout = new QHBoxLayout(widget);
  layout->addWidget(page.grid, 1);
  layout->addLayout(side);
  return widget;
}

void ProductKeysLibraryDialog::RefreshStates() {
  for (Page& page : pages_) {
    const bool any = editor_.HasRules(page.which);
    page.edit->setEnabled(any);
    page.remove->setEnabled(any);
    page.editItem->setEnabled(any);
    page.deleteItem->setEnabled(any);
    page.clearAll->setEnabled(any);
  }
}

void ProductKeysLibraryDialog::AddRule(Page& page) {
  app::ScanRuleEditor rule(editor_, page.which);
  ScanRuleDialog dialog(rule, this);
  const bool added = dialog.exec() == QDialog::Accepted;
  page.grid->Model()->Sync();
  if (added) page.grid->SelectRow(page.grid->Model()->rowCount() - 1);
  RefreshStates();
}

void ProductKeysLibraryDialog::EditRule(Page& page) {
  const auto row = page.grid->CurrentRow();
  if (!row) return;
  const int at = page.grid->currentIndex().row();
  app::ScanRuleEditor rule(editor_, page.which, *row);
  ScanRuleDialog dialog(rule, this);
  const bool edited = dialog.exec() == QDialog::Accepted;
  page.grid->Model()->Sync();
  if (edited) page.grid->SelectRow(at);
  RefreshStates();
}

void ProductKeysLibraryDialog::DeleteRule(Page& page) {
  const auto row = page.grid->CurrentRow();
  if (!row) return;
  const int at = page.grid->currentIndex().row();
  const bool deleted = editor_.DeleteItem(page.which, *row);
  page.grid->Model()->Sync();
  if (deleted) page.grid->SelectRow(std::min(at, page.grid->Model()->rowCount() - 1));
  RefreshStates();
}

void ProductKeysLibraryDialog::ClearRules(Page& page) {
  editor_.ClearAll(page.which);
  page.grid->Model()->Sync();
  RefreshStates();
}

void ProductKeysLibraryDialog::ShowModal() {
  for (Page& page : pages_) {
    page.grid->Model()->Sync();  // closing saved the rules last time, taking in another program's
    if (!page.grid->currentIndex().isValid()) page.grid->SelectRow(0);
  }
  RefreshStates();
  tabs_->setCurrentIndex(0);
  pages_[0].grid->setFocus();
  exec();
  editor_.Close();
}

}  // namespace gui
