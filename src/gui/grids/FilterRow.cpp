/*
 * Keeps one line edit per grid column, lined up with the header's sections, and turns their texts
 * into the table's filter. Typing restarts a single-shot timer; its timeout, Enter, leaving a cell
 * while the timer runs, and Escape in a filled cell all end in Apply. Apply parses the cells
 * before it writes, so one bad text leaves the table's filter untouched. Cells are tied to field
 * numbers rather than column numbers, so Place can find them again after columns move.
 */
#include "gui/grids/FilterRow.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "gui/grids/GroupingProxy.h"
#include "gui/widgets/QtText.h"
#include "tables/FilterExpression.h"

namespace gui {

namespace {

constexpr std::chrono::milliseconds kFilterDelay{400};

}  // namespace

FilterRow::FilterRow(QHeaderView& header, const GroupingProxy& proxy, tables::DataTable& table, bool caseInsensitive,
                     QWidget* parent)
    : QWidget(parent), header_(header), proxy_(proxy), table_(table), caseInsensitive_(caseInsensitive) {
  setObjectName(QStringLiteral("FilterRow"));
  setAccessibleName(QStringLiteral("Filter row"));
  setAutoFillBackground(true);
  timer_.setSingleShot(true);
  timer_.setInterval(kFilterDelay);
  connect(&timer_, &QTimer::timeout, this, &FilterRow::Apply);
  TakeColumns();
}

QSize FilterRow::sizeHint() const {
  return {header_.width(), QLineEdit().sizeHint().height()};
}

// Both lists are sorted before they are compared, so a mere change of order counts as the same
// fields: cells for 3, 1 and columns for 1, 3 keep their edits and texts and are only placed
// again.
void FilterRow::TakeColumns() {
  std::vector<size_t> have;
  for (const Cell& cell : cells_) have.push_back(cell.field);
  std::vector<size_t> want;
  for (int column = 0; column < proxy_.columnCount(); ++column) want.push_back(proxy_.FieldOf(column));
  std::ranges::sort(have);
  std::ranges::sort(want);
  if (have == want && !cells_.empty()) {
    Place();
    return;
  }
  for (const Cell& cell : cells_) delete cell.edit;
  cells_.clear();
  for (int column = 0; column < proxy_.columnCount(); ++column) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("FilterEdit"));
    edit->setAccessibleName(
        QString::fromUtf8(kFilterEditName).arg(proxy_.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()));
    edit->setFrame(false);
    edit->setPlaceholderText(QString::fromUtf8(kFilterPlaceholder));
    edit->installEventFilter(this);
    // textEdited comes from the user's typing only; a clear() from code does not start the timer,
    // which is why eventFilter calls Apply itself.
    connect(edit, &QLineEdit::textEdited, &timer_, qOverload<>(&QTimer::start));
    connect(edit, &QLineEdit::returnPressed, this, &FilterRow::Apply);
    // Enter emits this signal too, after returnPressed. Apply has stopped the timer by then, so
    // the filter is not written twice.
    connect(edit, &QLineEdit::editingFinished, this, [this] {
      if (timer_.isActive()) Apply();
    });
    cells_.push_back({proxy_.FieldOf(column), edit});
  }
  Place();
}

void FilterRow::Place() {
  for (const Cell& cell : cells_) {
    const int column = proxy_.ColumnOf(cell.field);
    const bool shown = column >= 0 && !header_.isSectionHidden(column);
    cell.edit->setVisible(shown);
    // One pixel short of the section: a section at 40 that is 100 wide gets an edit 99 wide, which
    // leaves a gap before the next cell.
    if (shown) cell.edit->setGeometry(header_.sectionViewportPosition(column), 0, header_.sectionSize(column) - 1, height());
  }
}

QLineEdit* FilterRow::EditOf(size_t field) const {
  for (const Cell& cell : cells_)
    if (cell.field == field) return cell.edit;
  return nullptr;
}

void FilterRow::MarkInvalid(QLineEdit* edit, const QString& reason) {
  edit->setProperty("invalid", !reason.isEmpty());
  edit->setToolTip(reason);
  edit->setStyleSheet(reason.isEmpty() ? QString() : QStringLiteral("background-color: #ffd6d6"));
}

bool FilterRow::Apply() {
  timer_.stop();
  tables::FilterGroup conditions;
  bool valid = true;
  const std::vector<tables::Field>& fields = table_.Fields();
  // A failed cell does not end the loop, so each cell's mark is set or cleared in the same pass.
  for (const Cell& cell : cells_) {
    try {
      std::optional<tables::FilterCondition> condition =
          tables::FilterConditionFromText(ToStdString(cell.edit->text()), fields.at(cell.field));
      if (condition) conditions.items.emplace_back(std::move(*condition));
      MarkInvalid(cell.edit, {});
    } catch (const tables::FilterError& error) {
      MarkInvalid(cell.edit, QString::fromUtf8(error.what()));
      valid = false;
    }
  }
  if (!valid) return false;
  try {
    const std::string expression = tables::WriteFilterExpression(conditions, fields, caseInsensitive_);
    // An unchanged filter succeeds without touching the table or emitting applied(). The case
    // setting counts only when there is an expression.
    if (expression == table_.Filter() && (expression.empty() || table_.FilterCaseInsensitive() == caseInsensitive_))
      return true;
    table_.SetFilter(expression, caseInsensitive_);
  } catch (const tables::FilterError& error) {
    // A field the expression cannot name: the cells that filter by it say so.
    for (const Cell& cell : cells_)
      if (!cell.edit->text().trimmed().isEmpty()) MarkInvalid(cell.edit, QString::fromUtf8(error.what()));
    return false;
  }
  emit applied();
  return true;
}

bool FilterRow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    auto* edit = static_cast<QLineEdit*>(watched);
    // Escape in an empty cell is not consumed and goes on to the edit.
    if (!edit->text().isEmpty()) {
      edit->clear();
      Apply();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gui
