#include "gui/settings/AltCredentialListDialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/grids/TVozDbGrid.h"
#include "gui/settings/AltCredentialEntryDialog.h"
#include "gui/widgets/QtText.h"
#include "gui/widgets/WindowHeader.h"

namespace gui {

AltCredentialListDialog::AltCredentialListDialog(app::AltCredentialListEditor& editor, QWidget* parent)
    : QDialog(parent), editor_(editor) {
  setObjectName(QStringLiteral("AltCredentials"));
  setWindowTitle(ToQString(app::kAltCredentialsCaption));
  setAccessibleName(windowTitle());

  const tables::DataTable& table = editor.Store().Table();
  auto* model = new TableModel(
      table,
      {{.field = table.FieldIndex(queue::kAltDomainField), .caption = QStringLiteral("Domain/Workgroup"), .width = 150},
       {.field = table.FieldIndex(queue::kAltUserNameField), .caption = QStringLiteral("Username"), .width = 130},
       {.field = table.FieldIndex(queue::kAltPasswordField),
        .caption = QStringLiteral("Password"),
        .width = 90,
        .mask = ToQString(app::kMaskedPassword)},
       {.field = table.FieldIndex(queue::kAltDescriptionField),
        .caption = QStringLiteral("Description"),
        .editable = true}});
  model->SetEditHandler(
      [this](tables::Bookmark row, size_t, const std::string& text) { editor_.SetDescription(row, text); });
  grid_ = new TVozDbGrid(model, {.sortable = false, .selection = GridSelection::OneRow}, this);
  // Each command syncs the grid at once; following covers whatever else changes the list
  // while the window shows (the window has no sync of its own).
  grid_->FollowTable();
  grid_->setObjectName(QStringLiteral("grdAltCredentials"));
  grid_->setAccessibleName(QStringLiteral("Alternate credentials"));
  connect(grid_, &TVozDbGrid::editRequested, this, &AltCredentialListDialog::EditItem);
  connect(grid_, &TVozDbGrid::deleteRequested, this, &AltCredentialListDialog::DeleteItem);

  auto* add = new QPushButton(QStringLiteral("Add New"), this);
  add->setObjectName(QStringLiteral("btnAdd"));
  edit_ = new QPushButton(QStringLiteral("Edit Item"), this);
  edit_->setObjectName(QStringLiteral("btnEdit"));
  remove_ = new QPushButton(QStringLiteral("Delete Item"), this);
  remove_->setObjectName(QStringLiteral("btnDelete"));
  clear_ = new QPushButton(QStringLiteral("Clear All"), this);
  clear_->setObjectName(QStringLiteral("btnClearAll"));
  connect(add, &QPushButton::clicked, this, &AltCredentialListDialog::AddItem);
  connect(edit_, &QPushButton::clicked, this, &AltCredentialListDialog::EditItem);
  connect(remove_, &QPushButton::clicked, this, &AltCredentialListDialog::DeleteItem);
  connect(clear_, &QPushButton::clicked, this, &AltCredentialListDialog::ClearAll);

  auto* menu = new QMenu(grid_);
  menu->setObjectName(QStringLiteral("PopupMenu"));
  connect(menu->addAction(QStringLiteral("&Add New")), &QAction::triggered, this, &AltCredentialListDialog::AddItem);
  editItem_ = menu->addAction(QStringLiteral("&Edit Item"));
  deleteItem_ = menu->addAction(QStringLiteral("&Delete Item"));
  clearAll_ = menu->addAction(QStringLiteral("&Clear All"));
  connect(editItem_, &QAction::triggered, this, &AltCredentialListDialog::EditItem);
  connect(deleteItem_, &QAction::triggered, this, &AltCredentialListDialog::DeleteItem);
  connect(clearAll_, &QAction::triggered, this, &AltCredentialListDialog::ClearAll);
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_, &QWidget::customContextMenuRequested, menu,
          [this, menu](const QPoint& at) { menu->popup(grid_->viewport()->mapToGlobal(at)); });

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  connect(ok, &QPushButton::clicked, this, [this] {
    editor_.Ok();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* side = new QVBoxLayout;
  for (QPushButton* button : {add, edit_, remove_, clear_}) side->addWidget(button);
  side->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(grid_, 1);
  top->addLayout(side);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(10, 4, 10, 0);
  body->addLayout(top, 1);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 10);
  layout->addWidget(MakeWindowHeader(app::kAltCredentialsCaption, app::kAltCredentialsSubHeader, this));
  layout->addLayout(body, 1);
  resize(680, 380);
}

void AltCredentialListDialog::RefreshStates() {
  const bool any = editor_.HasRows();
  for (QPushButton* button : {edit_, remove_, clear_}) button->setEnabled(any);
  for (QAction* action : {editItem_, deleteItem_, clearAll_}) action->setEnabled(any);
}

void AltCredentialListDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RefreshStates();
  grid_->setFocus();
}

void AltCredentialListDialog::AddItem() {
  app::AltCredentialEntryEditor credential(editor_);
  AltCredentialEntryDialog dialog(credential, this);
  const bool added = dialog.exec() == QDialog::Accepted;
  grid_->Model()->Sync();
  if (added) grid_->SelectRow(grid_->Model()->rowCount() - 1);
  RefreshStates();
}

void AltCredentialListDialog::EditItem() {
  const auto row = grid_->CurrentRow();
  if (!row) return;
  const int at = grid_->currentIndex().row();
  app::AltCredentialEntryEditor credential(editor_, *row);
  AltCredentialEntryDialog dialog(credential, this);
  const bool edited = dialog.exec() == QDialog::Accepted;
  grid_->Model()->Sync();
  if (edited) grid_->SelectRow(at);
  RefreshStates();
}

void AltCredentialListDialog::DeleteItem() {
  const auto row = grid_->CurrentRow();
  if (!row) return;
  const int at = grid_->currentIndex().row();
  const bool deleted = editor_.DeleteItem(*row);
  grid_->Model()->Sync();
  if (deleted) grid_->SelectRow(std::min(at, grid_->Model()->rowCount() - 1));
  RefreshStates();
}

void AltCredentialListDialog::ClearAll() {
  editor_.ClearAll();
  grid_->Model()->Sync();
  RefreshStates();
}

void AltCredentialListDialog::ShowModal() {
  grid_->Model()->Sync();
  grid_->SelectRow(0);
  exec();
}

}  // namespace gui
