// The machine tree as printed: every node, whatever the view has open, providers and domains
// as group rows, machines and their facts as rows indented by depth, siblings in the tree
// list's order.
#include "app/export/MachineTreeExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// "begin Caption(200)|Value(120)", "g1 CORP", "r2 PC1|", "finish".
class RecordingWriter final : public app::ExportWriter {
 public:
  void Begin(std::span<const app::ExportColumn> columns) override {
    std::string text = "begin";
    for (size_t i = 0; i < columns.size(); ++i)
      text += (i ? "|" : " ") + columns[i].caption + "(" + std::to_string(columns[i].width) + ")";
    log.push_back(text);
  }
  void GroupRow(uint32_t level, std::string_view text) override {
    log.push_back("g" + std::to_string(level) + " " + std::string(text));
  }
  void DataRow(std::span<const tables::ValueRef> cells, uint32_t level) override {
    log.push_back("r" + std::to_string(level) + " " + std::string(cells[0].AsText()) + "|" +
                  std::string(cells[1].AsText()));
  }
  void Finish() override { log.push_back("finish"); }
  Lines log;
};

class MachineTreeExportTest : public ::testing::Test {
 protected:
  MachineTreeExportTest() {
    using namespace discovery;
    // Added out of order, as loaders add them.
    const NodeKey network = tree_.Add(kNoNode, "Microsoft Windows Network", {}, 1, kImageProvider);
    const NodeKey work = tree_.Add(network, "WORK", {}, 1, kImageDomain);
    const NodeKey corp = tree_.Add(network, "CORP", {}, 2, kImageDomain);
    const NodeKey pc2 = tree_.Add(corp, "PC2", {}, 3, kImageMachine);
    tree_.Add(pc2, "IP Address", "10.0.0.2", 3, kImageDetail);
    const NodeKey apps = tree_.Add(pc2, "Installed Applications", {}, 3, kImageAppsFolder);
    tree_.Add(apps, "Office 2003", "11.0", 3, kImageDetail);
    tree_.Add(pc2, "Domain Role", "Workstation", 3, kImageDetail);
    tree_.Add(corp, "PC1", {}, 4, kImageUnreachable);
    tree_.Add(work, "SRV", {}, 5, kImageMachine);
    tree_.Add(kNoNode, "Lab Network", {}, 6, kImageProvider);
  }
  Lines Printed(const app::TreeOrder& order) const {
    RecordingWriter writer;
    const std::vector<discovery::TreeNode> nodes = tree_.Snapshot();
    app::ExportMachineTree(nodes, order, 200, 120, writer);
    return writer.log;
  }
  discovery::MachineTree tree_;
};

TEST_F(MachineTreeExportTest, EveryNodeInTheTreeListsOrderUnderItsColumns) {
  // Fact rows before other children; by caption within each kind.
  EXPECT_EQ(Printed({}), (Lines{"begin Caption(200)|Value(120)", "g0 Lab Network", "g0 Microsoft Windows Network",
                               "g1 CORP", "r2 PC1|", "r2 PC2|", "r3 Domain Role|Workstation",
                               "r3 IP Address|10.0.0.2", "r3 Installed Applications|", "r4 Office 2003|11.0",
                               "g1 WORK", "r2 SRV|", "finish"}));
  // Descending by value: fact rows still first, their values in reverse.
  const Lines byValue = Printed({.column = 1, .descending = true});
  const auto at = [&](const std::string& line) { return std::find(byValue.begin(), byValue.end(), line) - byValue.begin(); };
  EXPECT_LT(at("r3 Domain Role|Workstation"), at("r3 IP Address|10.0.0.2"));
  EXPECT_LT(at("r3 IP Address|10.0.0.2"), at("r3 Installed Applications|"));
  EXPECT_EQ(byValue.size(), 13u);
}

TEST_F(MachineTreeExportTest, AnEmptyTreeIsItsColumnsOnly) {
  discovery::MachineTree empty;
  RecordingWriter writer;
  app::ExportMachineTree(empty.Snapshot(), {}, 10, 20, writer);
  EXPECT_EQ(writer.log, (Lines{"begin Caption(10)|Value(20)", "finish"}));
}

}  // namespace
