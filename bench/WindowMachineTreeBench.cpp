// The machine tree list on the offscreen platform: BuildTree over 10,000 machine records
// with every fact, then the view showing the rebuilt tree (its model's new copy, the
// domains opened, the first paint); target under 0.5 s each.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <string>

#include "BenchSupport.h"
#include "base/ScriptedDialogs.h"
#include "base/UiQueue.h"
#include "discovery/MachineData.h"
#include "discovery/MachineTreeFrame.h"
#include "gui/machinetree/MachineTreePanel.h"
#include "platform/Clock.h"
#include "platform/MemoryRegistry.h"
#include "platform/StoreRegistry.h"
#include "registry/RegistryContext.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  constexpr int kRecords = 10000;
  base::PumpedUiQueue ui;
  base::ScriptedDialogs dialogs;
  // The tree needs no network: a registry of nothing serves the frame.
  platform::MemoryRegistry store;
  discovery::CollectorServices services{
      registry::RegistryContext(std::make_shared<platform::StoreRegistry>(store.Root(), "ADMIN-WS"), nullptr)};
  discovery::MachineTreeFrame frame(ui, dialogs, services, nullptr, platform::SystemClock());
  discovery::MachineFacts facts;
  facts.Description = "Workstation";
  facts.IPAddress = "10.1.0.1";
  facts.OSVersion = "6.1";
  facts.CurrentUsers = "jsmith";
  facts.ScanDate = base::DateTime{46000};
  facts.InstalledApps = "Editor (1.0)\r\nTool (2.0)\r\nBrowser (3.0)\r\n";
  for (int i = 0; i < kRecords; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "WS%05d", i);
    discovery::AddMachineRecord(frame.Table(), discovery::dc::kName | discovery::dc::kAllOptions,
                                {"Microsoft Windows Network", "DOMAIN" + std::to_string(i % 20), name}, facts, {});
  }
  gui::MachineTreePanel panel(frame, dialogs, ui);
  panel.resize(400, 800);
  panel.show();
  QApplication::processEvents();

  bench::Stopwatch build;
  frame.BuildTree();
  bench::Report("BuildTree of 10,000 records", kRecords, "records", build.Seconds());
  bench::Stopwatch show;
  QApplication::processEvents();  // the posted new copy, the domains opened
  panel.View()->viewport()->repaint();
  bench::Report("view showing the rebuilt tree", kRecords, "records", show.Seconds());
  return panel.Model()->rowCount() == 1 ? 0 : 1;
}
