// The enabled state of every command of the main window in each state of the program —
// idle, scanning, a scan ending without workers, the tree loading, a connection check (the
// queue grid disabled or left active), a machine tree command on its worker, a grid's list
// file read or written on its worker —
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
    {"tree command", [](CommandFacts& f) { f.treeCommandRuns = true; }},
    {"list file", [](CommandFacts& f) { f.listCommandRuns = true; }},
    {"check, queue left active",
     [](CommandFacts& f) {
       f.connectionCheck = true;
       f.queueLeftActive = true;
     }},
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
Getter Results(bool tables::ListMenuState::*m) {
  return [m](const CommandStates& s) { return s.resultsMenu.*m; };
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
constexpr char kTabShowing[] = "npdmbrDMeExqu";  // the "Available Machines" tab is the current one

struct Rule {
  std::string name;  // a tree command: "tree." and its action's name
  Getter command;
  // idle, scanning, scan without workers, tree busy, connection check, tree command, list file,
  // check with the queue left active
  std::string expected[kStateCount];
};

const std::vector<Rule>& Rules() {
  using S = CommandStates;
  using Q = queue::QueueMenuState;
  using L = tables::ListMenuState;
  using T = discovery::TreeCommandStates;
  static const std::vector<Rule> rules = {
      {"ProcessingCancelStatusPane", Top(&S::processingCancel), {"", kAll, "", "", "", "", kAll, ""}},
      {"EnumCancelStatusPane", Top(&S::enumCancel), {"", "", "", kAll, "", kAll, "", ""}},
      {"Scan Now", Top(&S::scanNow), {kAll, "", "", "", "", kAll, "", ""}},
      {"Scan Now offers the scanners",
       Top(&S::scanMenuShowsScanners),
       {kQueued, kQueued, kQueued, kQueued, kQueued, kQueued, kQueued, kQueued}},
      {"Scan Network", Top(&S::scanNetwork), {kAll, "", "", "", "", kAll, kAll, ""}},
      {"Add Computer(s)", Top(&S::addComputers), {kTabShowing, "", "", "", "", kTabShowing, kTabShowing, ""}},
      {"Product Keys Database", Top(&S::productKeysDatabase), {kAll, "", "", "", "", kAll, kAll, ""}},
      {"main menus", Top(&S::menus), {kAll, "", "", "", "", kAll, kAll, ""}},
      {"Management", Top(&S::management), {kAll, "", "", "", "", kAll, kAll, ""}},
      // Left active, the queue grid is the one part of the work area a check leaves on.
      {"queue grid", Top(&S::queueGrid), {kAll, "", "", kAll, "", kAll, kAll, kAll}},
      {"work area", Top(&S::workArea), {kAll, "", "", kAll, "", kAll, kAll, ""}},
      {"Export Data buttons", Top(&S::exportData), {kAll, "", "", kAll, "", kAll, kAll, ""}},
      {"failed computers grid", Top(&S::failedList), {kAll, "", "", kAll, "", kAll, kAll, ""}},
      {"Re-Apply", Top(&S::reApply), {kQueued, "", "", "", "", kQueued, "", ""}},
      {"Check Connection Status", Top(&S::checkConnectionStatus), {kAll, "", "", kAll, "", kAll, kAll, ""}},
      {"its drop-down offers the checks",
       Top(&S::checkMenuShowsCommands),
       {kQueued, kQueued, kQueued, kQueued, kQueued, kQueued, kQueued, kQueued}},
      {"Stop", Top(&S::stopConnectionCheck), {"", "", "", "", kAll, "", "", kAll}},
      {"queue: &Check Connection Status",
       QueueItem(&Q::checkConnectionStatus),
       {kQueued, "", "", kQueued, "", kQueued, kQueued, ""}},
      {"queue: Delete Selected",
       QueueList(&L::deleteSelected),
       {kRowSelected, "", "", kRowSelected, "", kRowSelected, "", ""}},
      {"queue: Clear All", QueueList(&L::clearAll), {kQueued, "", "", kQueued, "", kQueued, "", ""}},
      {"queue: &Load List", QueueList(&L::loadList), {kAll, "", "", kAll, "", kAll, "", ""}},
      {"queue: &Save List", QueueList(&L::saveList), {kQueued, kQueued, kQueued, kQueued, kQueued, kQueued, "", kQueued}},
      {"queue: &Merge List", QueueList(&L::mergeList), {kAll, "", "", kAll, "", kAll, "", ""}},
      {"queue: Add Computer(s) Manually", QueueItem(&Q::addComputers), {kAll, "", "", kAll, "", kAll, kAll, ""}},
      {"queue: Add IP's Address Range", QueueItem(&Q::addIpRange), {kAll, "", "", kAll, "", kAll, kAll, ""}},
      {"queue: drop from the tree",
       Top(&S::dropOntoQueue),
       {kTreeSelected, "", "", kTreeSelected, "", kTreeSelected, kTreeSelected, ""}},
      {"failed: Delete Selected",
       Failed(&L::deleteSelected),
       {kRowSelected, "", "", kRowSelected, kRowSelected, kRowSelected, "", kRowSelected}},
      {"failed: Clear All", Failed(&L::clearAll), {kQueued, "", "", kQueued, kQueued, kQueued, "", kQueued}},
      {"failed: &Load List", Failed(&L::loadList), {kAll, "", "", kAll, kAll, kAll, "", kAll}},
      {"failed: &Save List", Failed(&L::saveList), {kQueued, kQueued, kQueued, kQueued, kQueued, kQueued, "", kQueued}},
      {"failed: &Merge List", Failed(&L::mergeList), {kAll, "", "", kAll, kAll, kAll, "", kAll}},
      // The tree's commands that a scan or a check turns off; the others follow the tree's own rule.
      {"tree.aiAddActiveMachinesToQueue",
       Tree(&T::aiAddActiveMachinesToQueue),
       {"pdmbDMtEqu", "", "", "pdmbDMtEqu", "", "pdmbDMtEqu", "pdmbDMtEqu", ""}},
      {"tree.aiActionRename",
       Tree(&T::aiActionRename),
       {kTreeSelected, "", "", "", kTreeSelected, kTreeSelected, kTreeSelected, kTreeSelected}},
      {"tree.aiActionDelete", Tree(&T::aiActionDelete), {"mbrMExqu", "", "", "", "mbrMExqu", "mbrMExqu", "mbrMExqu", "mbrMExqu"}},
      {"tree.aiClear", Tree(&T::aiClear), {"pdmbrDMxqu", "", "", "", "pdmbrDMxqu", "pdmbrDMxqu", "pdmbrDMxqu", "pdmbrDMxqu"}},
      {"File: the machine list files", Top(&S::machineListFiles), {kAll, kAll, kAll, kAll, kAll, "", kAll, kAll}},
      {"results: Delete Selected", Results(&L::deleteSelected), {kAll, kAll, kAll, kAll, kAll, kAll, "", kAll}},
      {"results: Clear All", Results(&L::clearAll), {kAll, kAll, kAll, kAll, kAll, kAll, "", kAll}},
      {"results: &Load List", Results(&L::loadList), {kAll, kAll, kAll, kAll, kAll, kAll, "", kAll}},
      {"results: &Save List", Results(&L::saveList), {kAll, kAll, kAll, kAll, kAll, kAll, "", kAll}},
      {"results: &Merge List", Results(&L::mergeList), {kAll, kAll, kAll, kAll, kAll, kAll, "", kAll}},
      // A tree command at work: the tree's others that wait on a machine or a file wait for it.
      {"tree.aiToolsCurrentloggedonUser",
       Tree(&T::aiToolsCurrentloggedonUser),
       {"mbtExqu", "mbtExqu", "mbtExqu", "mbtExqu", "mbtExqu", "", "mbtExqu", "mbtExqu"}},
      {"tree.aiToolsAllMachinesToText",
       Tree(&T::aiToolsAllMachinesToText),
       {kTreeSelected, kTreeSelected, kTreeSelected, kTreeSelected, kTreeSelected, "", kTreeSelected, kTreeSelected}},
      {"tree.aiToolsConnectedMachinesToText",
       Tree(&T::aiToolsConnectedMachinesToText),
       {kTreeSelected, kTreeSelected, kTreeSelected, kTreeSelected, kTreeSelected, "", kTreeSelected, kTreeSelected}},
  };
  return rules;
}

TEST(CommandStates, EachCommandInEachStateOfTheProgram) {
  for (const Rule& rule : Rules())
    for (size_t state = 0; state < kStateCount; ++state)
      EXPECT_EQ(EnabledUnder(rule.command, kStates[state]), rule.expected[state])
          << rule.name << ", " << kStates[state].name;
}

// A tree command, a list file or an export at work, beside whatever else runs, changes only
// the commands the table names for it.
TEST(CommandStates, ACommandAtWorkChangesOnlyWhatWaitsForIt) {
  struct Worker {
    const char* name;
    bool CommandFacts::*fact;
    std::function<void(CommandStates& with, const CommandStates& without)> ownChanges;
  };
  const Worker workers[] = {
      {"tree command", &CommandFacts::treeCommandRuns,
       [](CommandStates& with, const CommandStates& without) {
         with.enumCancel = without.enumCancel;
         with.machineListFiles = without.machineListFiles;
         with.tree.aiToolsCurrentloggedonUser = without.tree.aiToolsCurrentloggedonUser;
         with.tree.aiToolsAllMachinesToText = without.tree.aiToolsAllMachinesToText;
         with.tree.aiToolsConnectedMachinesToText = without.tree.aiToolsConnectedMachinesToText;
       }},
      {"list file", &CommandFacts::listCommandRuns,
       [](CommandStates& with, const CommandStates& without) {
         with.processingCancel = without.processingCancel;
         with.scanNow = without.scanNow;
         with.reApply = without.reApply;
         with.queueMenu.list = without.queueMenu.list;
         with.failedMenu = without.failedMenu;
         with.resultsMenu = without.resultsMenu;
       }},
      {"export", &CommandFacts::exportRuns,
       [](CommandStates& with, const CommandStates& without) {
         // The queue's pane stops it; no second export starts meanwhile.
         EXPECT_TRUE(with.processingCancel);
         EXPECT_FALSE(with.exportData);
         with.processingCancel = without.processingCancel;
         with.exportData = without.exportData;
       }},
  };
  for (const Worker& worker : workers)
    for (const State& state : kStates)
      for (Variant variant : Variants()) {
        state.apply(variant.facts);
        variant.facts.*worker.fact = false;
        const CommandStates without = app::CommandStatesFor(variant.facts);
        variant.facts.*worker.fact = true;
        CommandStates with = app::CommandStatesFor(variant.facts);
        worker.ownChanges(with, without);
        EXPECT_EQ(with, without) << worker.name << ", " << state.name << ", selection " << variant.letter;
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
