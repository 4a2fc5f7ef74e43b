#pragma once
// The lab's WMI: each machine's `wmi` classes, one object per class. A query's class is
// the name after FROM; its WHERE clause is not evaluated.
#include <memory>

#include "platform/HandleTable.h"
#include "platform/Wmi.h"
#include "platform/lab/LabWorld.h"

namespace platform::lab {

class LabWmi final : public Wmi {
 public:
  explicit LabWmi(std::shared_ptr<LabWorld> world) : world_(std::move(world)) {}

  WinError Connect(std::string_view machine, std::string_view user, std::string_view password, WmiService& service,
                   std::string& message, CallTimeout timeout) override;
  WinError FirstObject(WmiService service, std::string_view query, std::optional<WmiObject>& object,
                       std::string& message) override;
  void Close(WmiService service) override;

 private:
  struct Entry {
    LabWorld::Machine* machine = nullptr;
    CallTimeout timeout = kDefaultCallTimeout;
  };

  std::shared_ptr<LabWorld> world_;
  HandleTable<Entry> handles_;
};

// The class a WQL "SELECT ... FROM class [WHERE ...]" asks for; empty when it is no such query.
std::string WqlClass(std::string_view query);

}  // namespace platform::lab
