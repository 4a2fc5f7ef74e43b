#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ScriptedDialogs.h"
#include "base/UiQueue.h"
#include "discovery/FoundMachines.h"
#include "discovery/MachineData.h"
#include "discovery/MachineTreeBuild.h"
#include "discovery/MachineTreeFrame.h"
#include "platform/Clock.h"
#include "support/TestLab.h"
#include "support/TestSupport.h"
#include "tables/TableFile.h"

namespace {

using namespace discovery;

// A frame over a network of nothing: the tree commands need no network.
class MachineTreeTest : public ::testing::Test {
 protected:
  MachineTreeTest()
      : frame(ui, dialogs, MakeCollectorServices(lab.network()), nullptr, clock) {}

  int32_t Add(std::string provider, std::string domain, std::string machine, uint32_t flags = dc::kName,
              MachineFacts facts = {}) {
    return AddMachineRecord(frame.Table(), flags, {provider, domain, machine}, facts, {});
  }
  // The captions of a node's children, in insertion order.
  std::vector<std::string> Captions(NodeKey parent) {
    std::vector<std::string> out;
    for (NodeKey key : parent == kNoNode ? frame.Tree().Roots() : frame.Tree().Children(parent))
      out.push_back(frame.Tree().Node(key)->caption);
    return out;
  }
  NodeKey Machine(std::string_view domain, std::string_view machine) {
    return frame.Tree().FindChild(frame.Tree().FindLevelOne(domain), machine);
  }

  testsupport::TestLab lab{R"({"machines": [{"name": "PC1", "domain": "CORP"}]})"};
  base::PumpedUiQueue ui;
  base::ScriptedDialogs dialogs;
  platform::ManualClock clock;
  MachineTreeFrame frame;
};

TEST_F(MachineTreeTest, DetailRowsFollowTheContentFlags) {
  MachineFacts facts;
  facts.CurrentUsers = "jsmith";
  facts.ScanDate = base::MakeDateTime({2026, 12, 1});
  facts.InstalledApps = "Tool (1.0)\r\nEditor\r\n";
  Add("Microsoft Windows Network", "CORP", "RED", kUncontactedMachineFlags, facts);
  Add("Microsoft Windows Network", "CORP", "USERS", dc::kName | dc::kIPAddress | dc::kCurrentUsers, facts);
  Add("Microsoft Windows Network", "CORP", "APPS", dc::kName | dc::kInstalledApps, facts);
  Add("Microsoft Windows Network", "CORP", "NOAPPS", dc::kName | dc::kInstalledApps);
  frame.BuildTree();

  const auto red = frame.Tree().Node(Machine("CORP", "RED"));
  EXPECT_EQ(red->image, kImageUnreachable);
  EXPECT_TRUE(red->children.empty());

  const NodeKey users = Machine("CORP", "USERS");
  EXPECT_EQ(Captions(users), (std::vector<std::string>{"IP Address", "Current Users", "Scan Date"}));
  const auto ip = frame.Tree().Node(frame.Tree().Children(users)[0]);
  EXPECT_EQ(ip->value, "");
  EXPECT_EQ(ip->image, kImageDetail);
  EXPECT_EQ(frame.Tree().Node(frame.Tree().Children(users)[2])->value, "2026-12-01");

  const NodeKey apps = Machine("CORP", "APPS");
  EXPECT_EQ(Captions(apps), std::vector<std::string>{"Installed Apps"});  // no facts of bits 1..16: no scan date
  const NodeKey folder = frame.Tree().Children(apps)[0];
  EXPECT_EQ(frame.Tree().Node(folder)->image, kImageAppsFolder);
  EXPECT_EQ(Captions(folder), (std::vector<std::string>{"Tool (1.0)", "Editor"}));
  EXPECT_TRUE(frame.Tree().Children(Machine("CORP", "NOAPPS")).empty());

  // Every record points at its machine node.
  for (const auto& row : frame.Table().Rows())
    EXPECT_EQ(frame.Tree().Node(row.Int(mfNode))->caption, row.Text(mfMachineName));
}

TEST_F(MachineTreeTest, ADomainNameUnderTwoProvidersGetsOneNodeUnderTheFirst) {
  Add("Microsoft Windows Network", "CORP", "PC1");
  Add("Other Network", "corp", "PC2");
  Add("other network", "LAB", "PC3");
  frame.BuildTree();
  EXPECT_EQ(Captions(kNoNode), (std::vector<std::string>{"Microsoft Windows Network", "Other Network"}));
  const NodeKey first = frame.Tree().Roots()[0];
  EXPECT_EQ(Captions(first), std::vector<std::string>{"CORP"});
  EXPECT_EQ(Captions(frame.Tree().Children(first)[0]), (std::vector<std::string>{"PC1", "PC2"}));
  EXPECT_EQ(Captions(frame.Tree().Roots()[1]), std::vector<std::string>{"LAB"});
}

TEST_F(MachineTreeTest, SelectionRuleAndSelectedMachines) {
  Add("Microsoft Windows Network", "CORP", "PC1");
  Add("Microsoft Windows Network", "CORP", "PC2", kUncontactedMachineFlags);
  Add("Microsoft Windows Network", "CORP", "PC3", dc::kName | dc::kIPAddress);
  Add("Microsoft Windows Network", "LAB", "PC4");
  frame.BuildTree();
  const NodeKey provider = frame.Tree().Roots()[0];
  const NodeKey corp = frame.Tree().FindLevelOne("CORP");
  const NodeKey labDomain = frame.Tree().FindLevelOne("LAB");
  const NodeKey pc1 = Machine("CORP", "PC1");
  const NodeKey detail = frame.Tree().Children(Machine("CORP", "PC3"))[0];

  EXPECT_FALSE(MaySelect(frame.Tree(), {}, detail));
  EXPECT_TRUE(MaySelect(frame.Tree(), {}, provider));
  const std::vector<NodeKey> domainFirst{corp};
  EXPECT_FALSE(MaySelect(frame.Tree(), domainFirst, pc1));
  EXPECT_TRUE(MaySelect(frame.Tree(), domainFirst, labDomain));
  const std::vector<NodeKey> machineFirst{pc1};
  EXPECT_TRUE(MaySelect(frame.Tree(), machineFirst, Machine("CORP", "PC2")));
  EXPECT_FALSE(MaySelect(frame.Tree(), machineFirst, corp));
  const std::vector<NodeKey> providerFirst{provider};
  EXPECT_FALSE(MaySelect(frame.Tree(), providerFirst, labDomain));

  std::vector<int32_t> ids;
  EXPECT_TRUE(frame.SelectedMachineIDs(domainFirst, false, ids));
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 2}));
  EXPECT_TRUE(frame.SelectedMachineIDs(domainFirst, true, ids));
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(frame.SelectedMachineIDs(providerFirst, false, ids));
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 2, 3}));
  const std::vector<NodeKey> redOnly{Machine("CORP", "PC2")};
  EXPECT_FALSE(frame.SelectedMachineIDs(redOnly, false, ids));
}

TEST_F(MachineTreeTest, CompareRulePutsDetailRowsFirst) {
  EXPECT_LT(CompareNodes(kImageDetail, "Scan Date", kImageAppsFolder, "Installed Apps", false), 0);
  EXPECT_GT(CompareNodes(kImageAppsFolder, "A", kImageDetail, "Z", true), 0);
  EXPECT_LT(CompareNodes(kImageMachine, "PC1", kImageUnreachable, "PC2", false), 0);
  EXPECT_GT(CompareNodes(kImageMachine, "PC1", kImageMachine, "PC2", true), 0);
}

TEST_F(MachineTreeTest, RenameChangesEveryRecordOfTheOldNameAndUpperCasesMachines) {
  Add("Microsoft Windows Network", "CORP", "PC1");
  Add("Microsoft Windows Network", "LAB", "pc1");
  Add("Microsoft Windows Network", "CORP", "PC2");
  frame.BuildTree();
  frame.RenameNode(Machine("CORP", "PC1"), std::string("pc9"));
  EXPECT_EQ(frame.Table().RowById(0).Text(mfMachineName), "PC9");
  EXPECT_EQ(frame.Table().RowById(1).Text(mfMachineName), "PC9");
  EXPECT_EQ(frame.Table().RowById(2).Text(mfMachineName), "PC2");
  EXPECT_NE(Machine("CORP", "PC9"), kNoNode);
  EXPECT_NE(Machine("LAB", "pc1"), kNoNode);  // other nodes wait for the next rebuild

  frame.RenameNode(frame.Tree().FindLevelOne("LAB"), std::string("Lab"));
  EXPECT_EQ(frame.Table().RowById(1).Text(mfDomainName), "Lab");
  frame.RenameNode(frame.Tree().FindLevelOne("CORP"), std::string());
  EXPECT_EQ(frame.Table().RowById(0).Text(mfDomainName), "CORP");
}

TEST_F(MachineTreeTest, DeletingTheLastMachineRemovesItsDomainAndProvider) {
  Add("Microsoft Windows Network", "CORP", "PC1");
  Add("Microsoft Windows Network", "CORP", "PC2");
  Add("Other Network", "SOLO", "ONLY");
  frame.BuildTree();
  const std::vector<NodeKey> solo{Machine("SOLO", "ONLY")};
  EXPECT_FALSE(frame.DeleteSelected(solo));  // not confirmed
  EXPECT_EQ(frame.Table().RowCount(), 3u);
  dialogs.QueueConfirm(true);
  EXPECT_TRUE(frame.DeleteSelected(solo));
  EXPECT_EQ(dialogs.Shown().back().message, kDeleteSelectedQuestion);
  EXPECT_EQ(dialogs.Shown().back().caption, kDeleteSelectedTitle);
  EXPECT_EQ(Captions(kNoNode), std::vector<std::string>{"Microsoft Windows Network"});
  dialogs.QueueConfirm(true);
  const std::vector<NodeKey> one{Machine("CORP", "PC1")};
  frame.DeleteSelected(one);
  EXPECT_EQ(Captions(frame.Tree().FindLevelOne("CORP")), std::vector<std::string>{"PC2"});
  EXPECT_EQ(frame.Table().RowCount(), 1u);
}

TEST_F(MachineTreeTest, RedMarkRemovalDescriptionAndClear) {
  Add("Microsoft Windows Network", "CORP", "PC1", kUncontactedMachineFlags);
  frame.BuildTree();
  const std::vector<NodeKey> pc1{Machine("CORP", "PC1")};
  frame.RemoveUnreachableMarks(pc1);
  EXPECT_EQ(ContentFlags(frame.Table().RowById(0)), dc::kName);
  EXPECT_EQ(frame.Tree().Node(pc1[0])->image, kImageMachine);
  frame.AddDescription(pc1, "Reception");
  EXPECT_EQ(frame.Table().RowById(0).Text(mfDescription), "Reception");
  frame.AddDescription(pc1, "");
  EXPECT_TRUE(frame.Table().RowById(0).IsNull(mfDescription));

  EXPECT_FALSE(frame.ClearAll());
  dialogs.QueueConfirm(true);
  EXPECT_TRUE(frame.ClearAll());
  EXPECT_EQ(dialogs.Shown().back().caption, kClearAllTitle);
  EXPECT_TRUE(frame.Table().IsEmpty());
  EXPECT_EQ(frame.Tree().NodeCount(), 0u);
}

TEST_F(MachineTreeTest, AddComputersRefusesAKnownNameAndAddsDuplicatesOfTheMemo) {
  Add("Microsoft Windows Network", "CORP", "PC5");
  EXPECT_FALSE(frame.AddComputers("Microsoft Windows Network", "CORP", "PC6\r\nPC5\r\n"));
  EXPECT_EQ(dialogs.Shown().back().message, "Machine CORP/PC5 already exists.");
  EXPECT_EQ(dialogs.Shown().back().caption, kDuplicateMachineTitle);
  EXPECT_EQ(frame.Table().RowCount(), 1u);
  EXPECT_TRUE(frame.AddComputers("Microsoft Windows Network", "CORP", "PC7\n  \nPC7\n"));
  EXPECT_EQ(frame.Table().RowCount(), 3u);
  EXPECT_EQ(ContentFlags(frame.Table().RowById(1)), kUncontactedMachineFlags);
  EXPECT_EQ(frame.Tree().Node(Machine("CORP", "PC7"))->image, kImageUnreachable);
}

// "OK" of "Add Machines via IP-Range": only names the table does not hold join it, as
// machines never contacted, and the tree is rebuilt over them.
TEST_F(MachineTreeTest, FoundMachinesJoinUncontactedAndKnownOnesAreSkipped) {
  const int32_t known = Add("Microsoft Windows Network", "CORP", "DC01", dc::kName | dc::kIPAddress);
  tables::DataTable found(FoundMachinesLayout());
  for (const char* machine : {"DC01", "SRV2003", "PRINTSRV"})
    found.Append({{"ProviderName", "Microsoft Windows Network"}, {"DomainName", "CORP"}, {"MachineName", machine}});
  found.Append({{"ProviderName", "Microsoft Windows Network"}, {"DomainName", "LAB"}, {"MachineName", "DC01"}});
  EXPECT_TRUE(frame.AddFoundMachines(found));
  EXPECT_EQ(frame.Table().RowCount(), 4u);
  EXPECT_EQ(ContentFlags(frame.Table().RowById(known)), dc::kName | dc::kIPAddress);
  EXPECT_EQ(Captions(frame.Tree().FindLevelOne("CORP")), (std::vector<std::string>{"DC01", "SRV2003", "PRINTSRV"}));
  for (const auto& [domain, machine] : {std::pair{"CORP", "SRV2003"}, {"CORP", "PRINTSRV"}, {"LAB", "DC01"}}) {
    const std::optional<TreeNode> node = frame.Tree().Node(Machine(domain, machine));
    ASSERT_TRUE(node) << machine;
    EXPECT_EQ(node->image, kImageUnreachable) << machine;
    EXPECT_TRUE(node->children.empty()) << machine;
    EXPECT_EQ(ContentFlags(frame.RecordOf(node->key)), kUncontactedMachineFlags) << machine;
  }
}

TEST_F(MachineTreeTest, MergedFilesKeepIdsApartAndLoadingReplacesTheTable) {
  testsupport::TempDir dir;
  Add("Microsoft Windows Network", "CORP", "PC1");
  Add("Microsoft Windows Network", "CORP", "PC2");
  const auto file = dir.path() / "net.nml";
  ASSERT_TRUE(frame.SaveToFile(std::nullopt) == false);  // the save dialog was cancelled
  dialogs.QueueFile(file);
  ASSERT_TRUE(frame.SaveToFile(std::nullopt));
  EXPECT_EQ(dialogs.Shown().back().file.filter, kMachineListFilter);

  ASSERT_TRUE(frame.LoadFromFile(true, file));
  ASSERT_EQ(frame.Table().RowCount(), 4u);
  std::vector<int32_t> ids;
  for (const auto& row : frame.Table().Rows()) ids.push_back(row.Id());
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(frame.FileName(), file);

  // Deleting a merged copy deletes that copy, not the original.
  dialogs.QueueConfirm(true);
  const std::vector<NodeKey> last{frame.Tree().Children(frame.Tree().FindLevelOne("CORP")).back()};
  frame.DeleteSelected(last);
  EXPECT_TRUE(frame.Table().RowById(0));
  EXPECT_FALSE(frame.Table().RowById(3));

  ASSERT_TRUE(frame.LoadFromFile(false, file));
  EXPECT_EQ(frame.Table().RowCount(), 2u);
  EXPECT_EQ(frame.Tree().Children(frame.Tree().FindLevelOne("CORP")).size(), 2u);

  testsupport::WriteFile(dir.path() / "bad.nml", "TPF0 broken");
  EXPECT_THROW(frame.LoadFromFile(false, dir.path() / "bad.nml"), tables::TableFileError);
  EXPECT_EQ(frame.Table().RowCount(), 2u);
}

TEST_F(MachineTreeTest, TextIsCutToTheFieldSizes) {
  MachineFacts facts;
  facts.BIOSSerialNumber = "<WMI not available> and a long tail";
  Add("Microsoft Windows Network", "CORP", "PC1", dc::kName | dc::kBIOSSerialNumber, facts);
  EXPECT_EQ(frame.Table().RowById(0).Text(mfBIOSSerialNumber), "<WMI not available> ");
}

}  // namespace
