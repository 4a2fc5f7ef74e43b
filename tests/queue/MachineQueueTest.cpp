#include <gtest/gtest.h>

#include "base/ScriptedDialogs.h"
#include "queue/MachineQueue.h"
#include "support/TestSupport.h"
#include "tables/ResultTables.h"
#include "tables/TableFile.h"

namespace {

using base::DialogKind;
using queue::QueueCandidate;
using queue::QueueStatus;
using tables::DataTable;
namespace f = queue::service_install;

struct Queued {
  std::optional<int32_t> image;
  std::string provider, domain, machine;
  friend bool operator==(const Queued&, const Queued&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Queued& q) {
    return os << (q.image ? std::to_string(*q.image) : "-") << "|" << q.provider << "|" << q.domain << "|"
              << q.machine;
  }
};

struct MachineQueueFixture : ::testing::Test {
  DataTable table{queue::ServiceInstallLayout()};
  base::ScriptedDialogs dialogs;
  queue::MachineQueue queue{table, dialogs};

  std::vector<Queued> Rows() const {
    std::vector<Queued> rows;
    for (const auto& r : table.Rows())
      rows.push_back({r.IsNull(f::ImageIndex) ? std::nullopt : std::optional<int32_t>(r.Int(f::ImageIndex)),
                      std::string(r.Text(f::ProviderName)), std::string(r.Text(f::DomainName)),
                      std::string(r.Text(f::MachineName))});
    return rows;
  }
  std::vector<std::string> MachineNames() const {
    std::vector<std::string> names;
    for (const auto& q : Rows()) names.push_back(q.machine);
    return names;
  }
};

TEST_F(MachineQueueFixture, LayoutAndStatusImages) {
  const auto& fields = table.Fields();
  ASSERT_EQ(fields.size(), 7u);
  EXPECT_EQ(table.Name(), "tbServiceInstall");
  EXPECT_EQ(fields[f::ImageIndex].type, tables::FieldType::Integer);
  EXPECT_EQ(fields[f::ProviderName].Caption(), "Provider");
  EXPECT_EQ(fields[f::DomainName].Caption(), "Domain");
  EXPECT_EQ(fields[f::MachineName].Caption(), "Machine");
  EXPECT_EQ(fields[f::MachineName].size, 60);
  EXPECT_EQ(fields[f::OperatingSystem].size, 35);
  EXPECT_EQ(fields[f::Descriptions].size, 255);
  EXPECT_EQ(queue::StatusImageDescription(0), "Online");
  EXPECT_EQ(queue::StatusImageDescription(1), "Offline");
  EXPECT_EQ(queue::StatusImageDescription(2), "Unknown");
  EXPECT_EQ(queue::StatusImageDescription(3), "");
}

TEST_F(MachineQueueFixture, CounterAndDropHint) {
  EXPECT_EQ(queue.QueuedText(), "Queued: 0");
  EXPECT_TRUE(queue.ShowsDropHint());
  EXPECT_EQ(queue.MenuState(0), (queue::QueueMenuState{false, {false, false, true, false, true}, true, true}));
  ASSERT_TRUE(queue.AddComputers({"Microsoft Windows Network", "LAB", "pc1\r\npc2", false}));
  EXPECT_EQ(queue.QueuedText(), "Queued: 2");
  EXPECT_FALSE(queue.ShowsDropHint());
  EXPECT_EQ(queue.MenuState(1), (queue::QueueMenuState{true, {}, true, true}));
  dialogs.QueueConfirm(true);
  ASSERT_TRUE(queue.List().ClearAll());
  EXPECT_EQ(queue.QueuedText(), "Queued: 0");
  EXPECT_TRUE(queue.ShowsDropHint());
}

TEST_F(MachineQueueFixture, TypedNames) {
  ASSERT_TRUE(queue.AddComputers({"Microsoft Windows Network", "LAB", "pc1\r\n\r\n   \r\n  pc2\npc1\rünïcode", false}));
  EXPECT_EQ(MachineNames(), (std::vector<std::string>{"PC1", "  PC2", "PC1", "ÜNÏCODE"}));
  EXPECT_EQ(Rows()[0], (Queued{0, "Microsoft Windows Network", "LAB", "PC1"}));
  EXPECT_TRUE(table.RowAt(0).IsNull(f::OperatingSystem));

  ASSERT_TRUE(queue.AddComputers({"Microsoft Windows Network", "OTHER", "pc9", true}));
  EXPECT_EQ(Rows(), (std::vector<Queued>{{0, "Microsoft Windows Network", "OTHER", "PC9"}}));
}

TEST_F(MachineQueueFixture, TypedNamesNeedEveryField) {
  const queue::AddComputersRequest missing[] = {
      {"", "LAB", "pc1", true}, {"Microsoft Windows Network", "", "pc1", true}, {"Microsoft Windows Network", "LAB", "", true}};
  ASSERT_TRUE(queue.AddComputers({"Microsoft Windows Network", "LAB", "pc0", false}));
  for (const auto& request : missing) EXPECT_FALSE(queue.AddComputers(request));
  EXPECT_EQ(MachineNames(), std::vector<std::string>{"PC0"});  // "empty first" did not run
  const auto shown = dialogs.Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].kind, DialogKind::CustomMessage);
  EXPECT_EQ(shown[0].message, "Please fill required fiels!\r");
  EXPECT_EQ(shown[0].caption, "Required Fields Missing");
}

TEST_F(MachineQueueFixture, IpRanges) {
  struct Case {
    const char* from;
    const char* to;
    const char* domain;
    std::vector<std::string> machines;
    const char* wantDomain;
  } cases[] = {
      {"10.0.0.254", "10.0.1.1", "DEFAULT", {"10.0.0.254", "10.0.0.255", "10.0.1.0", "10.0.1.1"}, "DEFAULT"},
      {"192.168.1.7", "192.168.1.7", "", {"192.168.1.7"}, "DOMAIN"},
      {" 10.0.0.5 ", "10.0.0.4", "LAB", {}, nullptr},  // start after end: nothing
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(queue.AddIpRange({c.from, c.to, c.domain, true})) << c.from;
    EXPECT_EQ(MachineNames(), c.machines) << c.from;
    for (const auto& q : Rows()) {
      EXPECT_EQ(q.domain, c.wantDomain);
      EXPECT_EQ(q.provider, "Microsoft Windows Network");
      EXPECT_EQ(q.image, 0);
    }
  }
  EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(MachineQueueFixture, InvalidRangesKeepTheDialogOpenAndTheQueue) {
  ASSERT_TRUE(queue.AddComputers({"Microsoft Windows Network", "LAB", "keep", false}));
  const char* bad[][2] = {{"", "10.0.0.1"},         {"10.0.0.1", ""},          {"10.0.0.", "10.0.0.9"},
                          {"10.0.0.1", "10.0.0.256"}, {"010.0.0.1", "10.0.0.9"}, {"10.0.0.1", "255.255.255.255"},
                          {"10.0.0.0", "10.1.0.0"}};
  for (const auto& range : bad) {
    EXPECT_FALSE(queue.AddIpRange({range[0], range[1], "LAB", true})) << range[0] << " " << range[1];
    EXPECT_EQ(MachineNames(), std::vector<std::string>{"KEEP"});
  }
  const auto shown = dialogs.Shown();
  ASSERT_EQ(shown.size(), std::size(bad));
  EXPECT_EQ(shown[0].message, "Not a valid Range!\r");
  EXPECT_EQ(shown[0].caption, "IP-Range Invalid");
  EXPECT_EQ(shown.back().message, "The range holds 65537 addresses; at most 65536 can be added at once.\r");
  // The largest range that is allowed.
  EXPECT_TRUE(queue.AddIpRange({"10.0.0.0", "10.0.255.255", "LAB", true}));
  EXPECT_EQ(table.RowCount(), 65536u);
  EXPECT_EQ(table.Last().Text(f::MachineName), "10.0.255.255");
}

TEST_F(MachineQueueFixture, DropAndActiveMachines) {
  const std::vector<QueueCandidate> selection{
      {"Microsoft Windows Network", "LAB", "PC1", false},
      {"Microsoft Windows Network", "OFFICE", "PC1", false},  // same name, other domain
      {"Microsoft Windows Network", "LAB", "DEAD", true},
  };
  EXPECT_EQ(queue.DropMachines(selection), 2u);
  EXPECT_EQ(queue.DropMachines(selection), 0u);  // dropping again adds nothing
  EXPECT_EQ(Rows(), (std::vector<Queued>{{2, "Microsoft Windows Network", "LAB", "PC1"},
                                         {2, "Microsoft Windows Network", "OFFICE", "PC1"}}));
  EXPECT_EQ(queue.DropMachines(std::vector<QueueCandidate>{{"P", "lab", "PC1", false}}), 1u);  // case counts

  EXPECT_EQ(queue.AddActiveMachines(selection), 1u);  // only the unreachable one was not queued
  EXPECT_EQ(Rows().back(), (Queued{std::nullopt, "Microsoft Windows Network", "LAB", "DEAD"}));
}

TEST_F(MachineQueueFixture, RemoveByStatus) {
  queue.AddComputers({"Microsoft Windows Network", "LAB", "online", false});
  queue.DropMachines(std::vector<QueueCandidate>{{"P", "LAB", "UNKNOWN", false}});
  queue.AddActiveMachines(std::vector<QueueCandidate>{{"P", "LAB", "NOIMAGE", false}});
  table.Append({{"ImageIndex", 1}, {"MachineName", "OFFLINE"}});
  EXPECT_EQ(queue.RemoveByStatus(QueueStatus::Offline), 1u);
  EXPECT_EQ(MachineNames(), (std::vector<std::string>{"ONLINE", "UNKNOWN", "NOIMAGE"}));
  EXPECT_EQ(queue.RemoveByStatus(QueueStatus::Online), 2u);  // an empty image counts as Online
  EXPECT_EQ(MachineNames(), std::vector<std::string>{"UNKNOWN"});
  EXPECT_EQ(queue.RemoveByStatus(QueueStatus::Unknown), 1u);
  EXPECT_TRUE(dialogs.Shown().empty());  // no confirmation
}

TEST_F(MachineQueueFixture, RefillFromFailedComputers) {
  queue.AddComputers({"Microsoft Windows Network", "LAB", "old", false});
  DataTable failed{tables::FailedComputersLayout()};
  failed.Append({{"ProviderName", "Microsoft Windows Network"}, {"DomainName", "LAB"}, {"MachineName", "PC7"},
                 {"FailReason", "Ping failed"}, {"Action", "SCANPRODUCTKEYS"}});
  failed.Append({{"ProviderName", "Microsoft Windows Network"}, {"DomainName", "LAB"}, {"MachineName", "PC7"}});
  queue.RefillFromFailedComputers(failed);
  EXPECT_EQ(Rows(), (std::vector<Queued>{{2, "Microsoft Windows Network", "LAB", "PC7"},
                                         {2, "Microsoft Windows Network", "LAB", "PC7"}}));
}

TEST_F(MachineQueueFixture, QueueFilesLoadSaveMerge) {
  testsupport::TempDir dir;
  queue.AddComputers({"Microsoft Windows Network", "LAB", "pc1\npc2", false});
  table.Update(table.RowAt(1).Id(), {{"OperatingSystem", "Windows XP"}, {"Descriptions", "Connected"}});
  dialogs.QueueFile(dir / "queue");
  ASSERT_TRUE(queue.List().SaveList());
  ASSERT_TRUE(std::filesystem::exists(dir / "queue.mqd"));
  EXPECT_EQ(dialogs.Shown().back().file.filter, "Machine Queue Data|*.mqd");

  dialogs.QueueFile(dir / "queue.mqd");
  ASSERT_TRUE(queue.List().MergeList());  // duplicates stay
  EXPECT_EQ(MachineNames(), (std::vector<std::string>{"PC1", "PC2", "PC1", "PC2"}));

  DataTable reloaded{queue::ServiceInstallLayout()};
  queue::MachineQueue other(reloaded, dialogs);
  dialogs.QueueFile(dir / "queue.mqd");
  ASSERT_TRUE(other.List().LoadList());
  ASSERT_EQ(reloaded.RowCount(), 2u);
  EXPECT_TRUE(reloaded.RowAt(1).SameValues(table.RowAt(1)));  // all seven fields come back
  EXPECT_EQ(reloaded.RowAt(1).Text(f::Descriptions), "Connected");
}

}  // namespace
