#pragma once
// The cancel pane whose button opens "Terminate - Normal" / "Terminate - Hard"; choosing
// one disables the pane and signals the choice.
#include "gui/widgets/TBaseThreadCancelStatusPane.h"

class QMenu;

namespace gui {

inline constexpr char kTerminateNormal[] = "Terminate - Normal";
inline constexpr char kTerminateHard[] = "Terminate - Hard";

class TThreadMenuCancelStatusPane : public TBaseThreadCancelStatusPane {
  Q_OBJECT

 public:
  explicit TThreadMenuCancelStatusPane(QWidget* parent = nullptr);
  QMenu* Menu() const { return menu_; }

 signals:
  void terminateNormalClicked();
  void terminateHardClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void ButtonPressed() override;

 private:
  QMenu* menu_;
};

}  // namespace gui
