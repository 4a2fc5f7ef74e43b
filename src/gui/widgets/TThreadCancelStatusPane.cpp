#include "gui/widgets/TThreadCancelStatusPane.h"

namespace gui {

void TThreadCancelStatusPane::ButtonPressed() {
  Press(true);
  setEnabled(false);
  emit buttonClicked();
}

}  // namespace gui
