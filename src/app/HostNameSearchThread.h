#pragma once
// The worker of "Add Machines via IP-Range": walks the address range, shows each address as
// it asks for its name, and writes a row for each name found into the window's own table.
// It never contacts the machines themselves.
#include <chrono>
#include <mutex>
#include <string>

#include "app/TBaseProcessThread.h"
#include "discovery/FoundMachines.h"
#include "platform/Resolver.h"
#include "tables/DataTable.h"

namespace app {

class HostNameSearchThread : public TBaseProcessThread {
 public:
  // `resolver` and `found` (a table of discovery::FoundMachinesLayout) must outlive the worker.
  HostNameSearchThread(base::UiQueue& ui, ProcessWindowMessages window, platform::Resolver& resolver,
                       discovery::HostNameSearch search, tables::DataTable& found,
                       std::chrono::milliseconds endPause = kWorkerEndPause);
  ~HostNameSearchThread() override;

  // The error that ended the walk ("Unable to perform WSAStartup"); empty when none did. It
  // stays here: the window goes back to idle as after any other end.
  std::string FatalError() const;

 protected:
  void Execute() override;

 private:
  platform::Resolver& resolver_;
  discovery::HostNameSearch search_;
  tables::DataTable& found_;
  mutable std::mutex errorLock_;
  std::string fatalError_;
};

}  // namespace app
