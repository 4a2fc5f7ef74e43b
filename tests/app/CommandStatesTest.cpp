// The enabled state of every command of the main window in each state of the program —
// idle, scanning, a scan ending without workers, the tree loading, a connection check —
// for each kind of tree selection and of queue and failed computers contents.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/CommandStates.h"

namespace {

using app::CommandFacts;
using app::CommandStates;
using discovery::TreeFacts;

struct Variant {
  char letter;
  CommandFacts facts;
};

// A tree selection with a queue of two rows, one selected, and one failed computer, selected.
CommandFacts Selected(size_t count, int image, bool children) {
  CommandFacts facts;
  facts.tree.selectedCount = count;
  facts.tree.currentImage = image;
  facts.tree.currentHasChildren = children;
  facts.tree.tableEmpty = false;
  facts.queueEmpty = false;
  facts.queueSelectedRows = 1;
  facts.failedListEmpty = false;
  facts.failedSelectedRows = 1;
  return facts;
}

std::vector<Variant> Variants() {
  using namespace discovery;
  CommandFacts tabHidden = Selected(1, kImageMachine, true);
  tabHidden.tree.tabShowing = false;
  CommandFacts emptyTable = Selected(0, kImageDetail, false);
  emptyTable.tree.tableEmpty = true;
  CommandFacts staleNode = Selected(1, kImageMachine, true);
  staleNode.tree.tableEmpty = true;
  CommandFacts noPing = Selected(1, kImageMachine, true);
  noPing.tree.canPing = false;
  CommandFacts emptyLists = Selected(1, kImageMachine, true);
  emptyLists.queueEmpty = emptyLists.failedListEmpty = true;
  emptyLists.queueSelectedRows = emptyLists.failedSelectedRows = 0;
  CommandFacts noRowSelected = Selected(1, kImageMachine, true);
  noRowSelected.queueSelectedRows = noRowSelected.failedSelectedRows = 0;
  return {
      {'n', Selected(0, kImageDetail, false)},       // nothing selected in the tree
      {'p', Selected(1, kImageProvider, true)},      // a provider
      {'d', Selected(1, kImageDomain, true)},        // a domain
      {'m', Selected(1, kImageMachine, true)},       // a machine with child rows
      {'b', Selected(1, kImageMachine, false)},      // a machine without child rows
      {'r', Selected(1, kImageUnreachable, false)},  // a red machine
      {'D', Selected(2, kImageDomain, true)},        // two domains
      {'M', Selected(2, kImageMachine, true)},       // two machines
      {'t', tabHidden},                              // a machine, another tab showing
      {'e', emptyTable},                             // an empty machine table
      {'E', staleNode},                              // a machine of an emptied table
      {'x', noPing},                                 // a machine, on a network that cannot ping
      {'q', emptyLists},                             // a machine; queue and failed computers empty
      {'u', noRowSelected},                          // a machine; no queue or failed row selected
  };
}

// The states of the program, in the order of the table's columns.
struct State {
  const char* name;
  std::function<void(CommandFacts&)> apply;
};
const State kStates[] = {
    {"idle", [](CommandFacts&) {}},
    {"scanning",
     [](CommandFacts& f) {
       f.scanInProgress = true;
       f.scanWorkers = 2;
     }},
    {"scan without workers", [](CommandFacts& f) { f.scanInProgress = true; }},
    {"tree busy", [](CommandFacts& f) { f.tree.loaderRuns = true; }},
    {"connection check", [](CommandFacts& f) { f.connectionCheck = true; }},
};
constexpr size_t kStateCount = std::size(kStates);

using Getter = std::function<bool(const CommandStates&)>;
Getter Top(bool CommandStates::*m) {
  return [m](const CommandStates& s) { return s.*m; };
}
Getter QueueItem(bool queue::QueueMenuState::*m) {
  return [m](const CommandStates& s) { return s.queueMenu.*m; };
}
Getter QueueList(bool tables::ListMenuState::*m) {
  return [m](const CommandStates& s) { return s.queueMenu.list.*m; };
}
Getter Failed(bool tables::ListMenuState::*m) {
  return [m](const CommandStates& s) { return s.failedMenu.*m; };
}
Getter Tree(bool discovery::TreeCommandStates::*m) {
  return [m](const CommandStates& s) { return s.tree.*m; };
}

// The letters of the variants under which a command is enabled, in each state.
std::string EnabledUnder(const Getter& command, const State& state) {
  std::string letters;
  for (Variant variant : Variants()) {
    state.apply(variant.facts);
    if (command(app::CommandStatesFor(variant.facts))) letters += variant.letter;
  }
  return letters;
}

constexpr char kAll[] = "npdmbrDMteExqu";
constexpr char kQueued[] = "npdmbrDMteExu";      // the queue (and the failed list) has rows
constexpr char kRowSelected[] = "npdmbrDMteEx";  // ... and one of them is selected
constexpr char kTreeSelected[] = "pdmbrDMtExqu";

struct Rule {
  std::string name;  // a tree command: "tree." and its action's name
  Getter command;
  std::string expected[kStateCount];  // idle, scanning, scan without workers, tree busy, connection check
};

const std::vector<Rule>& Rules() {
  using S = CommandStates;
  using Q = queue::QueueMenuState;
  using L = tables::ListMenuState;
  using T = discovery::TreeCommandStates;
  static const std::vector<Rule> rules = {
      {"ProcessingCancelStatusPane", Top(&S::processingCancel), {"", kAll, "", "", ""}},
      {"EnumCancelStatusPane", Top(&S::enumCancel), {"", "", "", kAll, ""}},
      {"Scan Now", Top(&S::scanNow), {kAll, "", "", "", ""}},
      {"Scan Now offers the scanners", Top(&S::scanMenuShowsScanners), {kQueued, kQueued, kQueued, kQueued, kQueued}},
      {"Scan Network", Top(&S::scanNetwork), {kAll, "", "", "", ""}},
      {"Add Computer(s)", Top(&S::addComputers), {kAll, "", "", "", ""}},
      {"Product Keys Database", Top(&S::productKeysDatabase), {kAll, "", "", "", ""}},
      {"main menus", Top(&S::menus), {kAll, "", "", "", ""}},
      {"Management", Top(&S::management), {kAll, "", "", "", ""}},
      {"work area", Top(&S::workArea), {kAll, "", "", kAll, ""}},
      {"failed computers grid", Top(&S::failedList), {kAll, "", "", kAll, ""}},
      {"Re-Apply", Top(&S::reApply), {kQueued, "", "", "", ""}},
      {"Check Connection Status", Top(&S::checkConnectionStatus), {kAll, "", "", kAll, ""}},
      {"its drop-down offers the checks",
       Top(&S::checkMenuShowsCommands),
       {kQueued, kQueued, kQueued, kQueued, kQueued}},
      {"Stop", Top(&S::stopConnectionCheck), {"", "", "", "", kAll}},
      {"queue: &Check Connection Status", QueueItem(&Q::checkConnectionStatus), {kQueued, "", "", kQueued, ""}},
      {"queue: Delete Selected", QueueList(&L::deleteSelected), {kRowSelected, "", "", kRowSelected, ""}},
      {"queue: Clear All", QueueList(&L::clearAll), {kQueued, "", "", kQueued, ""}},
      {"queue: &Load List", QueueList(&L::loadList), {kAll, "", "", kAll, ""}},
      {"queue: &Save List", QueueList(&L::saveList), {kQueued, kQueued, kQueued, kQueued, kQueued}},
      {"queue: &Merge List", QueueList(&L::mergeList), {kAll, "", "", kAll, ""}},
      {"queue: Add Computer(s) Manually", QueueItem(&Q::addComputers), {kAll, "", "", kAll, ""}},
      {"queue: Add IP's Address Range", QueueItem(&Q::addIpRange), {kAll, "", "", kAll, ""}},
      {"queue: drop from the tree", Top(&S::dropOntoQueue), {kTreeSelected, "", "", kTreeSelected, ""}},
      {"failed: Delete Selected", Failed(&L::deleteSelected), {kRowSelected, "", "", kRowSelected, kRowSelected}},
      {"failed: Clear All", Failed(&L::clearAll), {kQueued, "", "", kQueued, kQueued}},
      {"failed: &Load List", Failed(&L::loadList), {kAll, "", "", kAll, kAll}},
      {"failed: &Save List", Failed(&L::saveList), {kQueued, kQueued, kQueued, kQueued, kQueued}},
      {"failed: &Merge List", Failed(&L::mergeList), {kAll, "", "", kAll, kAll}},
      // The tree's commands that a scan or a check turns off; the others follow the tree's own rule.
      {"tree.aiAddActiveMachinesToQueue",
       Tree(&T::aiAddActiveMachinesToQueue),
       {"pdmbDMtEqu", "", "", "pdmbDMtEqu", ""}},
      {"tree.aiActionRename", Tree(&T::aiActionRename), {kTreeSelected, "", "", "", kTreeSelected}},
      {"tree.aiActionDelete", Tree(&T::aiActionDelete), {"mbrMExqu", "", "", "", "mbrMExqu"}},
      {"tree.aiClear", Tree(&T::aiClear), {"pdmbrDMxqu", "", "", "", "pdmbrDMxqu"}},
  };
  return rules;
}

TEST(CommandStates, EachCommandInEachStateOfTheProgram) {
  for (const Rule& rule : Rules())
    for (size_t state = 0; state < kStateCount; ++state)
      EXPECT_EQ(EnabledUnder(rule.command, kStates[state]), rule.expected[state])
          << rule.name << ", " << kStates[state].name;
}

// Such a command refuses a second one itself, and the rest of the program goes on.
TEST(CommandStates, ATreeCommandAtWorkOnlyShowsTheTreesCancelPane) {
  for (const State& state : kStates)
    for (Variant variant : Variants()) {
      state.apply(variant.facts);
      const CommandStates without = app::CommandStatesFor(variant.facts);
      variant.facts.treeCommandRuns = true;
      CommandStates with = app::CommandStatesFor(variant.facts);
      EXPECT_TRUE(with.enumCancel) << state.name << ", selection " << variant.letter;
      with.enumCancel = without.enumCancel;
      EXPECT_EQ(with, without) << state.name << ", selection " << variant.letter;
    }
}

TEST(CommandStates, OtherTreeCommandsFollowTheTreeRuleInEveryState) {
  std::set<std::string> overridden;
  for (const Rule& rule : Rules())
    if (rule.name.starts_with("tree.")) overridden.insert(rule.name.substr(5));
  for (const auto& [name, member] : discovery::kTreeCommands) {
    if (overridden.contains(name)) continue;
    for (const State& state : kStates)
      for (Variant variant : Variants()) {
        state.apply(variant.facts);
        EXPECT_EQ(app::CommandStatesFor(variant.facts).tree.*member,
                  discovery::TreeCommandStatesFor(variant.facts.tree).*member)
            << name << ", " << state.name << ", selection " << variant.letter;
      }
  }
}

}  // namespace
