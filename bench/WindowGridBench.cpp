// The detailed results grid of the desktop window with a 100,000-row result file, on the
// offscreen platform:
//  - the file opened in the results page: read, taken into the table, grouped by Status
//    (about 50 values), sorted by machine and painted — target within 1 s;
//  - re-sorted by clicks on headers, regrouped (a second level by domain, then by domain
//    alone), filtered through the filter row and the filter cleared — each within 0.3 s;
//  - the grid's memory beyond the table's own (its model, its grouping and the view's own
//    bookkeeping) — target under 50 bytes a row.
#include <malloc.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QWindow>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "BenchSupport.h"
#include "ScanLab.h"
#include "app/MainController.h"
#include "app/NetworkScanServices.h"
#include "base/AppPaths.h"
#include "base/ScriptedDialogs.h"
#include "gui/MainWindow.h"
#include "gui/QtUiQueue.h"
#include "gui/grids/FilterRow.h"
#include "gui/grids/GridHeader.h"
#include "gui/grids/GroupingProxy.h"
#include "gui/grids/TVozDbGrid.h"
#include "gui/results/ResultsPage.h"
#include "platform/lab/LabNetwork.h"
#include "tables/DataTable.h"
#include "tables/ResultTables.h"
#include "tables/TableFile.h"

namespace {

namespace fs = std::filesystem;
namespace f = tables::status_queue;

constexpr int kRows = 100'000;
constexpr int kStatuses = 50;
constexpr int kDomains = 40;
constexpr double kOpenTargetSeconds = 1.0;
constexpr double kChangeTargetSeconds = 0.3;
constexpr double kBytesTarget = 50;

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void WriteResultFile(const fs::path& path) {
  std::mt19937 random(21);
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-";
  tables::DataTable table(tables::StatusQueueLayout());
  for (int n = 0; n < kRows; ++n) {
    std::string machine;
    const int length = 6 + static_cast<int>(random() % 10);
    for (int i = 0; i < length; ++i) machine += letters[random() % letters.size()];
    table.Append({{"MachineName", machine},
                  {"DomainName", "CORP-" + std::to_string(random() % kDomains)},
                  {"Status", "Microsoft Windows Édition " + std::to_string(random() % kStatuses)},
                  {"RegKey", "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"},
                  {"RegKeyValue", "DigitalProductId"},
                  {"RegKeyValueData", "BCDFG-HJKMP-QRTVW-XY234-6789B"}});
  }
  tables::SaveTableFile(table, path);
}

// Runs a change of the grid and paints it; the seconds it took.
double Timed(gui::TVozDbGrid& grid, const std::function<void()>& change) {
  bench::Stopwatch watch;
  change();
  QCoreApplication::processEvents();
  grid.viewport()->repaint();
  return watch.Seconds();
}

void ClickHeader(gui::TVozDbGrid& grid, int column) {
  gui::GridHeader* header = grid.Header();
  const QPointF at(header->sectionViewportPosition(column) + 5, header->SectionsBand().center().y());
  const QPointF global = header->viewport()->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(header->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(header->viewport(), &release);
}

bool Check(const char* what, double seconds, double target) {
  std::printf("%-52s %7.3f s (target within %.1f s)\n", what, seconds, target);
  return seconds < target;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const fs::path dir = fs::temp_directory_path() / ("quorvane-gridbench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  base::AppPaths::SetApplicationFolder(dir / "data");
  const fs::path file = dir / "results.sif";
  WriteResultFile(file);

  bench::WriteScanLab(dir / "lab", 1, 0);
  const auto lab = platform::lab::LoadLab(dir / "lab");
  base::ScriptedDialogs dialogs;
  gui::QtUiQueue ui;
  app::MainController controller(ui, dialogs, {}, app::NetworkScanServices(lab.network, {}));
  gui::MainWindow window(controller, dialogs, ui, gui::MainWindowOptions{});
  window.resize(1280, 800);
  window.show();
  auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl"));
  pages->setCurrentWidget(window.findChild<QWidget*>(QStringLiteral("tsResults")));
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  gui::TVozDbGrid& grid = *window.Results()->DetailedGrid();

  // Opened: read, taken in, shown. The table's own memory is what taking the rows in adds.
  bench::Stopwatch open;
  const size_t before = HeapInUse();
  tables::ListCommands& list = controller.ResultsList();
  list.TakeLoaded(tables::ReadTableFile(file, &list.Table().Fields()), false, file);
  const size_t withTable = HeapInUse();
  window.Results()->Sync();
  QCoreApplication::processEvents();
  grid.viewport()->repaint();
  const double opened = open.Seconds();
  const size_t withGrid = HeapInUse();
  const int shown = grid.Proxy()->rowCount();
  if (grid.Model()->rowCount() != kRows || shown <= kRows) {
    std::fprintf(stderr, "the grid shows %d rows for %d\n", shown, kRows);
    return 1;
  }
  const double tableBytes = static_cast<double>(withTable - before) / kRows;
  const double gridBytes = static_cast<double>(withGrid - withTable) / kRows;
  bool ok = Check("result file opened, grouped by Status and painted", opened, kOpenTargetSeconds);
  std::printf("%-52s %7d rows and group rows, %.1f bytes a row in the table\n", "", shown, tableBytes);

  gui::GroupingProxy& proxy = *grid.Proxy();
  ok = Check("machines sorted the other way by a header click",
             Timed(grid, [&] { ClickHeader(grid, proxy.ColumnOf(f::MachineName)); }), kChangeTargetSeconds) && ok;
  ok = Check("re-sorted by domain by a header click",
             Timed(grid, [&] { ClickHeader(grid, proxy.ColumnOf(f::DomainName)); }), kChangeTargetSeconds) && ok;
  ok = Check("grouped by domain inside Status (column menu)", Timed(grid, [&] {
               grid.PopupColumnMenu(proxy.ColumnOf(f::DomainName), {});
               grid.ColumnMenu()->findChild<QAction*>(QStringLiteral("mniGroupByThisColumn"))->trigger();
               grid.ColumnMenu()->close();
             }),
             kChangeTargetSeconds) && ok;
  ok = Check("regrouped by domain alone", Timed(grid, [&] {
               tables::GridLayout layout = grid.Layout();
               layout.groups = {{.field = f::DomainName}};
               grid.SetLayout(layout);
             }),
             kChangeTargetSeconds) && ok;
  QLineEdit* machine = grid.Filters()->EditOf(f::MachineName);
  ok = Check("filtered by the filter row (Machine begins with a)", Timed(grid, [&] {
               machine->setText(QStringLiteral("a"));
               grid.Filters()->Apply();
             }),
             kChangeTargetSeconds) && ok;
  std::printf("%-52s %7zu rows pass: %s\n", "", list.Table().Filtered().size(), list.Table().Filter().c_str());
  ok = Check("filter cleared", Timed(grid, [&] {
               machine->clear();
               grid.Filters()->Apply();
             }),
             kChangeTargetSeconds) && ok;
  std::printf("%-52s %7.1f bytes a row (target under %.0f)\n", "grid's memory beyond the table's", gridBytes,
              kBytesTarget);
  ok = ok && gridBytes < kBytesTarget;
  fs::remove_all(dir);
  return ok ? 0 : 1;
}
