#pragma once
// "Add Machines via IP-Range": the names an address range reverse-resolves to, looked up on
// the window's worker and listed in its grid; "OK" hands them to the machine tree, which adds
// those it does not hold as machines not yet contacted.
#include <chrono>
#include <memory>

#include "app/TBaseProcessThread.h"
#include "gui/machinetree/ProviderDomainBoxes.h"
#include "gui/toolwindows/TBaseProcessedMachinesForm.h"

class QComboBox;
class QPushButton;
class QWidget;

namespace platform {
class Resolver;
}

namespace gui {

class IpAddressEdit;

class AddViaIpRangeWindow : public TBaseProcessedMachinesForm {
  Q_OBJECT

 public:
  // `resolver` answers the reverse lookups, on the worker; it must outlive the window.
  // `endPause`: the worker's pause before it reports its end.
  AddViaIpRangeWindow(const ProviderDomainChoice& choice, platform::Resolver& resolver, base::Dialogs& dialogs,
                      QWidget* owner, std::chrono::milliseconds endPause = app::kWorkerEndPause);
  ~AddViaIpRangeWindow() override;

  QComboBox* ProviderBox() const { return boxes_.provider; }
  QComboBox* DomainBox() const { return boxes_.domain; }
  IpAddressEdit* FromEdit() const { return from_; }
  IpAddressEdit* ToEdit() const { return to_; }
  QPushButton* GetHostNamesButton() const { return getHostNames_; }
  QPushButton* OkButton() const { return ok_; }

 protected:
  // Puts the focus where the user starts: the first address when a domain is set, else the domain.
  void StartProcess() override;
  void SetBusy(bool busy) override;
  void ProcessFinished() override;

 private:
  void GetHostNames();
  void UpdateStates();

  platform::Resolver& resolver_;
  std::chrono::milliseconds endPause_;
  ProviderDomainBoxes boxes_;
  IpAddressEdit* from_;
  IpAddressEdit* to_;
  QWidget* range_;
  QPushButton* getHostNames_;
  QPushButton* ok_;
  bool busy_ = false;
};

}  // namespace gui
