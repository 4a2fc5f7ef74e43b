#pragma once
// "Add Active Machines to Queue", the ping side: the offered machines pinged on a thread
// of the dialog's own until each answered or the walk was stopped; "OK" hands the active
// ones to the queue.
#include <QDialog>
#include <QTimer>
#include <string>
#include <vector>

#include "base/UiQueue.h"
#include "discovery/BackgroundWalk.h"
#include "platform/Icmp.h"
#include "platform/Resolver.h"
#include "tables/DataTable.h"

class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace app {
class UserPrefs;
}

namespace gui {

inline constexpr char kStopPinging[] = "Stop Pinging";
inline constexpr char kPingAgain[] = "Ping again...";

class ActiveMachinesDialog : public QDialog {
  Q_OBJECT

 public:
  // `prefs` keeps the "Ping Timeout"; may be null.
  ActiveMachinesDialog(std::vector<std::string> machines, platform::Icmp& icmp, platform::Resolver& resolver,
                       base::UiQueue& ui, app::UserPrefs* prefs, QWidget* parent = nullptr);
  // The machines that answered, in their order.
  std::vector<std::string> ActiveMachines() const;
  bool Pinging() const { return walk_.Running(); }
  QPushButton* PingButton() const { return ping_; }

 private:
  void StartPinging();
  void Ended();
  void ShowRows();

  platform::Icmp& icmp_;
  platform::Resolver& resolver_;
  app::UserPrefs* prefs_;
  tables::DataTable machines_;
  discovery::BackgroundWalk walk_;
  QTreeWidget* list_;
  QSpinBox* timeout_;
  QPushButton* ping_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QTimer refresh_;
};

}  // namespace gui
