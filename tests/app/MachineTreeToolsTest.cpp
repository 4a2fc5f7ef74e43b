// The machine tree's commands that wait on a machine or a file, over the demo lab: what
// they find is shown when their end is pumped and not before, one works at a time, a stop
// asks the machine no more, a file that cannot be written is named with the system's
// reason, and a machine list read while a loader started is not taken.
#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/MachineTreeTools.h"
#include "base/AppTexts.h"
#include "base/ScriptedDialogs.h"
#include "base/UiQueue.h"
#include "discovery/CurrentLoggedOnUser.h"
#include "discovery/MachineData.h"
#include "discovery/MachineTreeFrame.h"
#include "platform/Clock.h"
#include "platform/InputFile.h"
#include "platform/lab/LabNetwork.h"
#include "support/FaultInjectingRegistry.h"
#include "support/TestSupport.h"
#include "support/Wait.h"

namespace app {
namespace {

// While the gate is closed every registry connection waits at it, so that a test holds a
// command in the middle of asking a machine without any time passing.
class GatedRegistry : public testsupport::FaultInjectingRegistry {
 public:
  using FaultInjectingRegistry::FaultInjectingRegistry;

  void Close() {
    std::lock_guard lock(gateMutex_);
    open_ = false;
  }
  void Open() {
    {
      std::lock_guard lock(gateMutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  // Until a connection waits at the closed gate.
  bool WaitHeld() {
    std::unique_lock lock(gateMutex_);
    return changed_.wait_for(lock, testsupport::kWaitDeadline, [this] { return held_ > 0; });
  }
  int Connects() const {
    std::lock_guard lock(gateMutex_);
    return connects_;
  }

  platform::WinError ConnectRegistry(std::string_view machine, platform::HKey root, platform::HKey& result,
                                     platform::CallTimeout timeout) override {
    {
      std::unique_lock lock(gateMutex_);
      ++held_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return open_; });
      --held_;
      ++connects_;
    }
    return FaultInjectingRegistry::ConnectRegistry(machine, root, result, timeout);
  }

 private:
  mutable std::mutex gateMutex_;
  std::condition_variable changed_;
  bool open_ = true;
  int held_ = 0;
  int connects_ = 0;
};

platform::Network WithRegistry(platform::Network network, std::shared_ptr<platform::Registry> registry) {
  network.registry = std::move(registry);
  return network;
}

class MachineTreeToolsThreads : public ::testing::Test {
 protected:
  MachineTreeToolsThreads() {
    tools.SetEvents({[this](const std::string& status) { statuses.push_back(status); },
                     [this](const std::string&, int percent) { percents.push_back(percent); }, [this] { ++ends; },
                     [this] { ++treeChanges; }});
    // The busy state is over before a message shows.
    dialogs.SetOnShown([this](const base::ShownDialog&) { busyWhenShown.push_back(tools.Busy()); });
  }
  ~MachineTreeToolsThreads() override {
    gate->Open();  // a loader a test left waiting may end
    EXPECT_TRUE(testsupport::PumpUntil(
        ui, [this] { return !frame.IsBusy() && !tools.Busy(); }, "all work to end"));
  }

  ::testing::AssertionResult RunToEnd() {
    return testsupport::PumpUntil(
        ui, [this] { return !tools.Busy(); }, "the command's end");
  }
  std::vector<base::ShownDialog> Shown(base::DialogKind kind) const {
    std::vector<base::ShownDialog> out;
    for (const base::ShownDialog& shown : dialogs.Shown())
      if (shown.kind == kind) out.push_back(shown);
    return out;
  }
  void AddMachines(const char* lines) { ASSERT_TRUE(frame.AddComputers("Microsoft Windows Network", "CORP", lines)); }
  bool Holds(std::string_view machine) const { return bool(frame.Table().Locate({{"MachineName", machine}})); }

  platform::ManualClock clock;
  platform::lab::LoadedLab lab = platform::lab::LoadLab(testsupport::DemoLabDir(), clock);
  std::shared_ptr<GatedRegistry> gate = std::make_shared<GatedRegistry>(lab.network.registry);
  platform::Network network = WithRegistry(lab.network, gate);
  base::PumpedUiQueue ui;
  base::ScriptedDialogs dialogs;
  discovery::MachineTreeFrame frame{ui, dialogs, discovery::MakeCollectorServices(network), network.netEnum, clock};
  MachineTreeTools tools{frame, ui, dialogs};
  std::vector<std::string> statuses;
  std::vector<int> percents;
  int ends = 0;
  int treeChanges = 0;
  std::vector<bool> busyWhenShown;
  testsupport::TempDir dir;
};

TEST_F(MachineTreeToolsThreads, TheCurrentUserIsShownWhenItsEndArrivesAndAnotherCommandWaitsItsTurn) {
  gate->Close();
  ASSERT_TRUE(tools.ShowCurrentUser("PC-WIN10"));
  EXPECT_TRUE(tools.Busy());
  EXPECT_EQ(statuses, std::vector<std::string>{"Asking PC-WIN10 for its current logged on user"});
  ASSERT_TRUE(gate->WaitHeld());
  EXPECT_EQ(ui.PumpPending(), 0u);

  // Whatever comes meanwhile (the command states keep it disabled) is refused before it
  // asks anything or shows a dialog.
  EXPECT_FALSE(tools.ShowCurrentUser("LAPTOP-07"));
  EXPECT_FALSE(tools.WriteMachineNames({"PC1"}));
  EXPECT_FALSE(tools.SaveMachineList(true));
  EXPECT_FALSE(tools.OpenMachineList(false));
  EXPECT_TRUE(dialogs.Shown().empty());
  EXPECT_FALSE(tools.Saving());

  gate->Open();
  ASSERT_TRUE(RunToEnd());
  auto shown = Shown(base::DialogKind::Information);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].message.starts_with(" User: ")) << shown[0].message;
  EXPECT_NE(shown[0].message.find("\r\n Domain: "), std::string::npos);
  EXPECT_NE(shown[0].message.find(" SID: S-1-5-21-"), std::string::npos);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(busyWhenShown.back(), false);
  EXPECT_EQ(treeChanges, 0);

  dialogs.ClearShown();
  ASSERT_TRUE(tools.ShowCurrentUser("LAPTOP-07"));
  ASSERT_TRUE(RunToEnd());
  shown = Shown(base::DialogKind::Information);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, discovery::kCurrentUserUnavailable);
  EXPECT_EQ(ends, 2);
}

TEST_F(MachineTreeToolsThreads, AStoppedCurrentUserAsksTheMachineNoMoreAndShowsNothing) {
  const int before = gate->Connects();
  ASSERT_TRUE(tools.ShowCurrentUser("PC-WIN10"));
  ASSERT_TRUE(RunToEnd());
  const int whole = gate->Connects() - before;
  dialogs.ClearShown();

  gate->Close();
  const int atStart = gate->Connects();
  ASSERT_TRUE(tools.ShowCurrentUser("PC-WIN10"));
  ASSERT_TRUE(gate->WaitHeld());
  tools.Stop();
  gate->Open();
  ASSERT_TRUE(RunToEnd());
  // The first round's connection, held at the gate, and no round after it.
  EXPECT_EQ(gate->Connects() - atStart, 1);
  EXPECT_LT(1, whole);
  EXPECT_TRUE(dialogs.Shown().empty());
  EXPECT_EQ(ends, 2);  // the busy state ended all the same
}

TEST_F(MachineTreeToolsThreads, MachineNamesAreWrittenOneALineAfterTheSaveDialog) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
    const char* answer;  // the save dialog's answer, in the folder
    const char* file;    // what is written
    std::string text;
  };
  std::vector<std::string> many;
  std::string manyText;
  for (int i = 0; i < 300; ++i) {
    many.push_back("WS" + std::to_string(i));
    manyText += many.back() + "\r\n";
  }
  const Case cases[] = {
      {"two names, the extension added", {"PC1", "PC2"}, "names", "names.txt", "PC1\r\nPC2\r\n"},
      {"no name found: an empty file", {}, "empty.txt", "empty.txt", ""},
      {"an existing file is replaced", {"PC3"}, "names.txt", "names.txt", "PC3\r\n"},
      {"many names", many, "many.txt", "many.txt", manyText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    statuses.clear();
    percents.clear();
    dialogs.QueueFile(dir / c.answer);
    ASSERT_TRUE(tools.WriteMachineNames(c.names));
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(testsupport::ReadFile(dir / c.file), c.text);
    EXPECT_EQ(statuses, std::vector<std::string>{"Writing the machine names to " + (dir / c.file).string()});
    if (!c.names.empty()) {
      EXPECT_EQ(percents.back(), 100);
    }
  }
  const auto saveDialogs = Shown(base::DialogKind::SaveFile);
  ASSERT_EQ(saveDialogs.size(), std::size(cases));
  EXPECT_EQ(saveDialogs[0].file.filter, kTextFilesFilter);
  EXPECT_EQ(saveDialogs[0].file.defaultExt, kTextFilesExt);
  EXPECT_TRUE(saveDialogs[0].file.confirmOverwrite);
  EXPECT_TRUE(Shown(base::DialogKind::Error).empty());

  // A cancelled dialog starts nothing.
  statuses.clear();
  EXPECT_FALSE(tools.WriteMachineNames({"PC1"}));
  EXPECT_FALSE(tools.Busy());
  EXPECT_TRUE(statuses.empty());
}

TEST_F(MachineTreeToolsThreads, AFileThatCannotBeWrittenIsNamedWithTheSystemsReason) {
  const std::filesystem::path file = dir / "no such folder" / "names.txt";
  dialogs.QueueFile(file);
  ASSERT_TRUE(tools.WriteMachineNames({"PC1"}));
  ASSERT_TRUE(RunToEnd());
  const auto errors = Shown(base::DialogKind::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].message.starts_with(kCannotWrite + file.string() + ": ")) << errors[0].message;
  EXPECT_TRUE(errors[0].message.ends_with(platform::SystemReason(ENOENT))) << errors[0].message;
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(ends, 1);
}

TEST_F(MachineTreeToolsThreads, MachineListsAreSavedOpenedAndMergedOnTheWorker) {
  AddMachines("PC5\nPC6");
  dialogs.QueueFile(dir / "list");
  ASSERT_TRUE(tools.SaveMachineList(true));
  ASSERT_TRUE(RunToEnd());
  const std::filesystem::path file = dir / "list.nml";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(statuses.back(), "Saving " + file.string());

  dialogs.QueueFile(file);
  ASSERT_TRUE(tools.OpenMachineList(true));
  ASSERT_TRUE(RunToEnd());
  ASSERT_EQ(frame.Table().RowCount(), 4u);
  EXPECT_NE(frame.Table().RowAt(2).Id(), frame.Table().RowAt(0).Id());  // merged rows get IDs of their own
  EXPECT_EQ(frame.FileName(), file);
  EXPECT_EQ(statuses.back(), "Reading " + file.string());
  EXPECT_EQ(treeChanges, 1);

  dialogs.QueueFile(file);
  ASSERT_TRUE(tools.OpenMachineList(false));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(frame.Table().RowCount(), 2u);
  EXPECT_EQ(frame.Tree().Roots().size(), 1u);  // the tree was rebuilt

  // "&Save Enumerate File" writes the current file without asking.
  AddMachines("PC7");
  ASSERT_TRUE(tools.SaveMachineList(false));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Shown(base::DialogKind::SaveFile).size(), 1u);
  dialogs.QueueFile(file);
  ASSERT_TRUE(tools.OpenMachineList(false));
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(Holds("PC7"));

  // A file that cannot be read leaves the table as it was.
  testsupport::WriteFile(dir / "bad.nml", "not a machine list");
  dialogs.QueueFile(dir / "bad.nml");
  ASSERT_TRUE(tools.OpenMachineList(false));
  ASSERT_TRUE(RunToEnd());
  const auto errors = Shown(base::DialogKind::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].caption, base::kApplicationTitle);
  EXPECT_TRUE(errors[0].message.starts_with((dir / "bad.nml").string())) << errors[0].message;
  EXPECT_EQ(frame.Table().RowCount(), 3u);
  EXPECT_EQ(frame.FileName(), file);
  EXPECT_EQ(treeChanges, 3);  // the three lists taken, not the saves nor the bad file
  EXPECT_EQ(busyWhenShown.back(), false);
}

TEST_F(MachineTreeToolsThreads, AListReadWhileALoaderStartedIsNotTaken) {
  AddMachines("PC5");
  dialogs.QueueFile(dir / "list.nml");
  ASSERT_TRUE(tools.SaveMachineList(true));
  ASSERT_TRUE(RunToEnd());
  frame.Table().Empty();
  frame.BuildTree();

  // The list is read; before its end is taken a loader starts and is held at the gate.
  dialogs.QueueFile(dir / "list.nml");
  ASSERT_TRUE(tools.OpenMachineList(false));
  gate->Close();
  ASSERT_TRUE(frame.LoadNetwork(discovery::dc::kName | discovery::dc::kOSVersion));  // asks the registries
  EXPECT_FALSE(tools.OpenMachineList(false));  // nor does a new one start meanwhile
  dialogs.ClearShown();
  ASSERT_TRUE(RunToEnd());
  const auto shown = Shown(base::DialogKind::Information);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, discovery::kLoaderAlreadyRunning);
  EXPECT_FALSE(Holds("PC5"));
  EXPECT_EQ(treeChanges, 0);
  EXPECT_NE(frame.FileName(), dir / "list.nml");
}

}  // namespace
}  // namespace app
