#include "app/GridColumnMenu.h"

namespace app {

ColumnMenuState ColumnMenuStateFor(const ColumnMenuFacts& facts) {
  ColumnMenuState state;
  state.sortShown = facts.sortsByHeaderClick;
  state.ascendingChecked = state.sortShown && facts.sortedDescending == false;
  state.descendingChecked = state.sortShown && facts.sortedDescending == true;
  state.groupByShown = facts.groups && facts.columnGroupable;
  state.selectorChecked = facts.selectorOpen;
  state.alignmentChecked = facts.alignment;
  return state;
}

}  // namespace app
