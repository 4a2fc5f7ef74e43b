#pragma once
// The cancel pane whose button, clicked, disables the pane and signals it.
#include "gui/widgets/TBaseThreadCancelStatusPane.h"

namespace gui {

class TThreadCancelStatusPane : public TBaseThreadCancelStatusPane {
  Q_OBJECT

 public:
  using TBaseThreadCancelStatusPane::TBaseThreadCancelStatusPane;

 signals:
  void buttonClicked();

 protected:
  void ButtonPressed() override;
};

}  // namespace gui
