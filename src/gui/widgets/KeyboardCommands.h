#pragma once
// The standard keys the widgets do not give by themselves, for the whole program:
//  - Shift+F10 opens the context menu of the focused widget, as the Menu key does (an item
//    view opens it at its current item);
//  - Enter or Return on a focused drop-down button opens its menu.
#include <QObject>

namespace gui {

class KeyboardCommands : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // Installed on the application object, it sees every key press.
  static void InstallOn(QObject* application);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace gui
