#pragma once
// The desktop program as window tests drive it: a workspace, the controller with scans that
// start at once, the machine tree and the main window, shown with its start-up work done.
// The application folder is the test's while the program lives.
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/MainController.h"
#include "app/Workspace.h"
#include "base/AppPaths.h"
#include "base/ScriptedDialogs.h"
#include "discovery/MachineTreeFrame.h"
#include "gui/MainWindow.h"
#include "gui/QtUiQueue.h"

namespace guitest {

struct MainWindowProgram {
  // `prepare` sees the controller before the window is made over it.
  MainWindowProgram(std::unique_ptr<app::Workspace> opened, const std::filesystem::path& folder,
                    const std::function<void(app::MainController&)>& prepare = {})
      : workspace(std::move(opened)) {
    base::AppPaths::SetApplicationFolder(folder);
    app::Settings settings;
    settings.ScanStartDelayMin = settings.ScanStartDelayMax = 0;
    controller = workspace->MakeController(ui, dialogs, app::SettingsInForce::Of(settings));
    if (prepare) prepare(*controller);
    tree = workspace->MakeMachineTree(ui, dialogs);
    gui::MainWindowOptions options;
    options.machineTree = tree.get();
    window = std::make_unique<gui::MainWindow>(*controller, dialogs, ui, options);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(50);  // the start-up work after the window shows
  }
  ~MainWindowProgram() {
    window.reset();
    base::AppPaths::SetApplicationFolder({});
  }
  MainWindowProgram(const MainWindowProgram&) = delete;
  MainWindowProgram& operator=(const MainWindowProgram&) = delete;

  std::unique_ptr<app::Workspace> workspace;
  base::ScriptedDialogs dialogs;
  gui::QtUiQueue ui;
  std::unique_ptr<app::MainController> controller;
  std::unique_ptr<discovery::MachineTreeFrame> tree;
  std::unique_ptr<gui::MainWindow> window;
};

}  // namespace guitest
