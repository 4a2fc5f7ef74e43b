#include "gui/widgets/KeyboardCommands.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace gui {

namespace {

// Where the Menu key would open the menu: an item view at its current item, another widget
// in its middle.
void OpenContextMenu(QWidget* focused) {
  QWidget* target = focused;
  QPoint at = focused->rect().center();
  for (QWidget* w = focused; w != nullptr; w = w->parentWidget()) {
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
      target = view->viewport();
      const QModelIndex current = view->currentIndex();
      at = current.isValid() ? view->visualRect(current).center() : target->rect().center();
      break;
    }
  }
  QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
  QApplication::sendEvent(target, &menu);
}

}  // namespace

void KeyboardCommands::InstallOn(QObject* application) {
  application->installEventFilter(new KeyboardCommands(application));
}

bool KeyboardCommands::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* focused = qobject_cast<QWidget*>(watched);
  if (focused == nullptr || focused != QApplication::focusWidget()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
    OpenContextMenu(focused);
    return true;
  }
  if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
    auto* button = qobject_cast<QToolButton*>(focused);
    if (button != nullptr && button->menu() != nullptr && button->isEnabled()) {
      button->showMenu();
      return true;
    }
  }
  return false;
}

}  // namespace gui
