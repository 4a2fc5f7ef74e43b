#pragma once
// "Edit Basic Data": the collected facts of one machine record, each editable only when
// it held a value when the dialog opened (facts never collected cannot be typed in), and
// its installed applications on a page of their own.
#include <QDialog>
#include <optional>
#include <vector>

#include "tables/DataTable.h"

class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace gui {

class EditBasicDataDialog : public QDialog {
  Q_OBJECT

 public:
  // Edits the record of `id` in `table`; Accepted after the changes were posted.
  EditBasicDataDialog(tables::DataTable& table, int32_t id, QWidget* parent = nullptr);
  // The editor of a field by its name, for tests.
  QWidget* Editor(const char* field) const;
  QPushButton* Ok() const { return ok_; }

  void accept() override;

 private:
  struct Binding {
    size_t field;
    QWidget* editor;
    bool changed = false;  // only what the user changed is written back
  };
  void Edited(size_t binding);

  tables::DataTable& table_;
  std::optional<tables::Record> record_;
  std::vector<Binding> bindings_;
  QPlainTextEdit* apps_ = nullptr;
  bool appsChanged_ = false;
  QTabWidget* tabs_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool editing_ = false;
};

}  // namespace gui
