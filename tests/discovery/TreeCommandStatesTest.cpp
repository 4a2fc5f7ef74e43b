// When the machine tree's commands are enabled, for each kind of selection, with and
// without a running loader.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "discovery/TreeCommandStates.h"

namespace {

using discovery::TreeFacts;

// The selections, one letter each: nodes selected, the first one's image, whether it has
// child rows, then what differs from a showing tab, a table with records and a network
// that pings.
struct Selection {
  char letter;
  TreeFacts facts;
};

TreeFacts Selected(size_t count, int image, bool children) {
  TreeFacts facts;
  facts.selectedCount = count;
  facts.currentImage = image;
  facts.currentHasChildren = children;
  facts.tableEmpty = false;
  return facts;
}

std::vector<Selection> Selections() {
  using namespace discovery;
  TreeFacts tabHidden = Selected(1, kImageMachine, true);
  tabHidden.tabShowing = false;
  TreeFacts emptyTable = Selected(0, kImageDetail, false);
  emptyTable.tableEmpty = true;
  TreeFacts staleNode = Selected(1, kImageMachine, true);  // the table emptied under a shown node
  staleNode.tableEmpty = true;
  TreeFacts noPing = Selected(1, kImageMachine, true);
  noPing.canPing = false;
  return {
      {'n', Selected(0, kImageDetail, false)},       // nothing selected
      {'p', Selected(1, kImageProvider, true)},      // a provider
      {'d', Selected(1, kImageDomain, true)},        // a domain
      {'m', Selected(1, kImageMachine, true)},       // a machine with child rows
      {'b', Selected(1, kImageMachine, false)},      // a machine without child rows
      {'r', Selected(1, kImageUnreachable, false)},  // a red machine
      {'D', Selected(2, kImageDomain, true)},        // two domains
      {'M', Selected(2, kImageMachine, true)},       // two machines
      {'t', tabHidden},                              // a machine, another tab showing
      {'e', emptyTable},                             // an empty table
      {'E', staleNode},                              // a machine of an emptied table
      {'x', noPing},                                 // a machine, on a network that cannot ping
  };
}

// The letters of the selections under which `command` is enabled.
std::string EnabledUnder(bool discovery::TreeCommandStates::*command, bool loaderRuns) {
  std::string letters;
  for (Selection selection : Selections()) {
    selection.facts.loaderRuns = loaderRuns;
    if (discovery::TreeCommandStatesFor(selection.facts).*command) letters += selection.letter;
  }
  return letters;
}

struct Expected {
  std::string idle;
  std::string loading;  // while a loader runs
};

constexpr char kAll[] = "npdmbrDMteEx";
constexpr char kAnySelected[] = "pdmbrDMtEx";

// One row per command, under its action's name.
const std::map<std::string, Expected> kRules = {
    {"aiActionRefreshAll", {kAll, kAll}},
    {"aiActionRefreshviaDomain", {kAll, kAll}},
    {"aiActionRefreshviaIPRange", {kAll, kAll}},
    {"aiActionAddMachinesviaIPRange", {kAll, kAll}},
    {"aiActionRefreshSelected", {kAnySelected, kAnySelected}},
    {"aiActionUpdateAllSelected", {kAnySelected, kAnySelected}},
    {"aiActionUpdateExistingScanDate30", {kAnySelected, kAnySelected}},
    {"aiActionUpdateExistingCustom", {kAnySelected, kAnySelected}},
    {"fetchMenu", {"pd", ""}},
    {"aiActionFetchNew", {"pd", ""}},
    {"aiActionFetchAged30Days", {"pd", ""}},
    {"aiActionFetchCustom", {"pd", ""}},
    {"aiActionAddMachines", {"npdmbrDMeEx", ""}},
    {"aiAdddescription", {"mbrMtEx", ""}},
    {"aiEditData", {"mMtEx", ""}},
    {"aiExpandAll", {"npdmbrDMx", "npdmbrDMx"}},
    {"aiCollapse", {"npdmbrDMx", "npdmbrDMx"}},
    {"aiIgnoreDeadMachine", {"r", ""}},
    {"aiAddActiveMachinesToQueue", {"pdmbDMtE", "pdmbDMtE"}},
    {"aiActionRename", {kAnySelected, ""}},
    {"aiActionDelete", {"mbrMEx", ""}},
    {"aiToolsCurrentloggedonUser", {"mbtEx", "mbtEx"}},
    {"aiToolsHaveIAdminRights", {"pdmbDMtEx", "pdmbDMtEx"}},
    {"machineNamesToTextMenu", {kAnySelected, ""}},
    {"aiToolsAllMachinesToText", {kAnySelected, kAnySelected}},
    {"aiToolsConnectedMachinesToText", {kAnySelected, kAnySelected}},
    {"aiToolsDisplayRedMachines", {"pdmbrDMtx", "pdmbrDMtx"}},
    {"printMenu", {kAnySelected, ""}},
    {"aiPrintMachineList", {"npdmbrDMx", "npdmbrDMx"}},
    {"aiPrintPreviewMachineList", {"npdmbrDMx", "npdmbrDMx"}},
    {"aiClear", {"pdmbrDMx", ""}},
};

TEST(TreeCommandStates, EachCommandUnderEachSelectionIdleAndWhileALoaderRuns) {
  for (const auto& [name, member] : discovery::kTreeCommands) {
    const auto rule = kRules.find(name);
    ASSERT_NE(rule, kRules.end()) << name << " has no row";
    EXPECT_EQ(EnabledUnder(member, false), rule->second.idle) << name << ", idle";
    EXPECT_EQ(EnabledUnder(member, true), rule->second.loading) << name << ", while a loader runs";
  }
}

TEST(TreeCommandStates, SelectionFactsNameTheFirstSelectedNode) {
  using namespace discovery;
  MachineTree tree;
  const NodeKey provider = tree.Add(kNoNode, "Microsoft Windows Network", {}, 0, kImageProvider);
  const NodeKey domain = tree.Add(provider, "CORP", {}, 0, kImageDomain);
  const NodeKey bare = tree.Add(domain, "PC1", {}, 1, kImageMachine);
  const NodeKey red = tree.Add(domain, "PC2", {}, 2, kImageUnreachable);
  const NodeKey full = tree.Add(domain, "PC3", {}, 3, kImageMachine);
  tree.Add(full, "IP Address", "10.0.0.3", 3, kImageDetail);

  const TreeFacts none = SelectionFacts(tree, {});
  EXPECT_EQ(none.selectedCount, 0u);
  const std::vector<NodeKey> machines = {full, bare, red};
  const TreeFacts three = SelectionFacts(tree, machines);
  EXPECT_EQ(three.selectedCount, 3u);
  EXPECT_EQ(three.currentImage, kImageMachine);
  EXPECT_TRUE(three.currentHasChildren);
  const std::vector<NodeKey> bareFirst = {bare, full};
  EXPECT_FALSE(SelectionFacts(tree, bareFirst).currentHasChildren);
  const std::vector<NodeKey> redFirst = {red};
  EXPECT_EQ(SelectionFacts(tree, redFirst).currentImage, kImageUnreachable);
  // A node freed since it was selected counts as selected, of no kind.
  tree.Free(red);
  const TreeFacts gone = SelectionFacts(tree, redFirst);
  EXPECT_EQ(gone.selectedCount, 1u);
  EXPECT_EQ(gone.currentImage, kImageDetail);
  EXPECT_FALSE(TreeCommandStatesFor(gone).aiActionDelete);
}

}  // namespace
