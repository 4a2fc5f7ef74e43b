// The frame's loaders: the whole network, one domain, an IP range, and the fetch of new
// or aged machines, each on a worker thread of its own, one at a time; and the refresh of
// one machine.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <future>

#include "base/Log.h"
#include "discovery/MachineContact.h"
#include "discovery/MachineTreeBuild.h"
#include "discovery/MachineTreeFrame.h"
#include "discovery/ResolveIpRange.h"
#include "discovery/TVozEnumNet.h"
#include "registry/RegistryNames.h"

namespace discovery {
namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// How often a loader waiting for the window looks whether it should stop.
constexpr std::chrono::milliseconds kSendPoll{50};

}  // namespace

struct MachineTreeFrame::Loader {
  LoaderKind kind = LoaderKind::Network;
  uint32_t options = dc::kName;
  std::atomic<bool> stop{false};
  std::atomic<bool> abandoned{false};
  size_t done = 0;
  size_t total = 0;
  base::DateTime startTime;
  std::optional<int> ageDays;  // the fetch's age filter
  std::thread thread;
};

MachineTreeFrame::~MachineTreeFrame() {
  if (loader_) abandoned_.push_back(std::move(loader_));
  for (const auto& loader : abandoned_) {
    loader->stop = true;
    loader->abandoned = true;
  }
  for (const auto& loader : abandoned_)
    if (loader->thread.joinable()) loader->thread.join();
}

std::optional<LoaderKind> MachineTreeFrame::RunningLoader() const {
  if (!loader_) return std::nullopt;
  return loader_->kind;
}

void MachineTreeFrame::Post(Loader& loader, std::function<void()> task) {
  if (loader.abandoned) return;
  ui_.post([&loader, task = std::move(task)] {
    if (!loader.abandoned) task();
  });
}

void MachineTreeFrame::Send(Loader& loader, std::function<void()> task) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> handled = done->get_future();
  Post(loader, [task = std::move(task), done] {
    task();
    done->set_value();
  });
  // A stopped or abandoned loader does not wait for a window that may be waiting for it.
  while (handled.wait_for(kSendPoll) != std::future_status::ready)
    if (loader.stop || loader.abandoned) return;
}

void MachineTreeFrame::Progress(Loader& loader) {
  const int percent = LoaderPercent(loader.done, loader.total);
  Post(loader, [this, percent] {
    if (events_.progress) events_.progress(percent);
  });
}

bool MachineTreeFrame::RefusedWhileBusy() {
  if (!loader_) return false;
  dialogs_.ShowInformation(kLoaderAlreadyRunning, kLoaderAlreadyRunningTitle);
  return true;
}

bool MachineTreeFrame::StartLoader(LoaderKind kind, std::function<void(Loader&)> work) {
  if (RefusedWhileBusy()) return false;
  tree_.BeginUpdate();
  auto loader = std::make_shared<Loader>();
  loader->kind = kind;
  loader_ = loader;
  if (events_.threadStart) events_.threadStart();
  Loader* l = loader.get();
  loader->thread = std::thread([this, l, loader, work = std::move(work)]() mutable {
    {
      std::lock_guard lock(tableLock_);
      try {
        work(*l);
      } catch (const std::exception& e) {
        base::LogError(e.what(), "TBaseDataSetThread.Execute");
      }
      clock_.SleepFor(kLoaderEndPause);
    }
    // The end handler runs on the user-interface thread; this is the thread's last act.
    ui_.post([this, loader] { EndLoader(loader, false); });
    loader.reset();
  });
  return true;
}

void MachineTreeFrame::EndLoader(const std::shared_ptr<Loader>& loader, bool hard) {
  if (loader != loader_) {
    // A loader abandoned by a hard cancel has finished on its own.
    if (!hard && loader->thread.joinable()) loader->thread.join();
    std::erase(abandoned_, loader);
    return;
  }
  if (!hard && loader->kind != LoaderKind::Fetch) BuildTree();
  tree_.EndUpdate();
  loader_.reset();
  if (events_.threadTerminate) events_.threadTerminate(loader->kind);
  if (!hard && loader->kind == LoaderKind::Fetch && events_.showFetchedMachines)
    events_.showFetchedMachines(loader->startTime);
  if (!hard && loader->thread.joinable()) loader->thread.join();
}

void MachineTreeFrame::CancelLoader(bool hard) {
  if (!loader_) return;
  loader_->stop = true;
  if (!hard) return;
  std::shared_ptr<Loader> loader = loader_;
  loader->abandoned = true;
  abandoned_.push_back(loader);
  EndLoader(loader, true);
}

void MachineTreeFrame::LoadMachine(Loader& loader, const std::string& provider, const std::string& machine,
                                   const std::string& domain) {
  if (loader.stop) return;
  const std::string unc = registry::MachineToUnc(machine);
  Post(loader, [this, unc] {
    if (events_.machineActivity) events_.machineActivity(kStageStarting, unc);
  });
  CollectorServices services = services_;
  services.stage = [this, &loader](int stage, const std::string& text) {
    Post(loader, [this, stage, text] {
      if (events_.machineActivity) events_.machineActivity(stage, text);
    });
  };
  const ContactResult contact = ContactMachine(services, machine, loader.options, Today());
  if (loader.abandoned) return;
  AddMachineRecord(table_, contact.flags, {provider, domain, machine}, contact.facts, Now());
  ++loader.done;
  Progress(loader);
}

bool MachineTreeFrame::LoadNetwork(uint32_t options) {
  return StartLoader(LoaderKind::Network, [this, options](Loader& loader) {
    loader.options = options;
    table_.Empty();
    Send(loader, [this] {
      if (events_.buildingNetwork) events_.buildingNetwork({});
    });
    TVozEnumNet net(*netEnum_);
    net.Enumerate(kLevelMachine);
    loader.total = net.MachineCount();
    TVozEnumNetRec cursor;
    TVozEnumNet::InitCursor(cursor);
    for (bool more = net.FindFirst(cursor); more && !loader.stop; more = net.FindNext(cursor))
      LoadMachine(loader, cursor.Provider, cursor.Machine, cursor.Domain);
  });
}

bool MachineTreeFrame::LoadDomain(const std::string& provider, const std::string& domain, uint32_t options) {
  return StartLoader(LoaderKind::Domain, [this, provider, domain, options](Loader& loader) {
    loader.options = options;
    Send(loader, [this, provider] {
      if (events_.buildingNetwork) events_.buildingNetwork(provider);
    });
    TVozEnumNet net(*netEnum_);
    net.EnumerateDomain(provider, domain);
    std::vector<std::string> names;
    if (!net.GetMachines(provider, domain, names)) return;
    loader.total += names.size();
    if (loader.stop) return;
    for (const std::string& name : names)
      if (const tables::Row row = table_.Locate({{"DomainName", domain}, {"MachineName", name}}))
        table_.Delete(row.GetBookmark());
    for (const std::string& name : names) LoadMachine(loader, provider, name, domain);
  });
}

bool MachineTreeFrame::LoadIPRange(const std::string& provider, const std::string& domain, const std::string& first,
                                   const std::string& last, std::vector<std::string> ignore, uint32_t options) {
  if (RefusedWhileBusy()) return false;
  table_.Empty();
  return StartLoader(LoaderKind::IpRange, [this, provider, domain, first, last, ignore = std::move(ignore),
                                           options](Loader& loader) {
    loader.options = options;
    Send(loader, [this, provider] {
      if (events_.buildingNetwork) events_.buildingNetwork(provider);
    });
    IpRangeRequest request{first, last, ignore, [&loader] { return loader.stop.load(); },
                           [this, &loader](const std::string& address) {
                             Post(loader, [this, address] {
                               if (events_.machineActivity) events_.machineActivity(kStageIpRange, address);
                             });
                           }};
    std::vector<std::string> names;
    if (!services_.resolver || !ResolveIpRange(*services_.resolver, request, names)) return;
    loader.total += names.size();
    if (loader.stop) return;
    for (const std::string& name : names)
      if (const tables::Row row = table_.Locate({{"DomainName", domain}, {"MachineName", name}}))
        table_.Delete(row.GetBookmark());
    for (const std::string& name : names) LoadMachine(loader, provider, name, domain);
  });
}

void MachineTreeFrame::FetchOne(Loader& loader, const std::string& provider, const std::string& domain,
                                int32_t id, const std::string& machine) {
  const ContactResult contact = ContactMachine(services_, machine, loader.options, Today());
  if (loader.abandoned) return;
  if (id < 0) id = AddMachineRecord(table_, contact.flags, {provider, domain, machine}, contact.facts, Now());
  else UpdateMachineRecord(table_, id, contact.flags, contact.facts, Now());
  if (const tables::Row row = table_.RowById(id)) AddMachineNode(row);
}

void MachineTreeFrame::FetchDomain(Loader& loader, const std::string& provider, const std::string& domain,
                                   TVozEnumNet& net) {
  // The domain query: the machine records of the domain, compared ignoring case.
  std::vector<tables::Row> known;
  const std::string upperDomain = Upper(domain);
  for (const tables::Row& row : table_.Rows())
    if (Upper(row.Text(mfDomainName)) == upperDomain) known.push_back(row);
  std::vector<std::string> names;
  if (!net.GetMachines(provider, domain, names)) return;
  const base::DateTime today = Today();
  for (const std::string& name : names) {
    if (loader.stop) return;
    const std::string unc = registry::MachineToUnc(name);
    Post(loader, [this, unc] {
      if (events_.machineActivity) events_.machineActivity(kStageStarting, unc);
    });
    const std::string upperName = Upper(name);
    const auto found =
        std::ranges::find_if(known, [&](const tables::Row& row) { return Upper(row.Text(mfMachineName)) == upperName; });
    if (found == known.end()) {
      FetchOne(loader, provider, domain, -1, name);
    } else if (loader.ageDays) {
      // A record without a scan date counts as aged.
      const bool aged = found->IsNull(mfScanDate) || today.days > found->Date(mfScanDate).days + *loader.ageDays;
      if (aged) {
        tree_.Free(found->Int(mfNode));
        FetchOne(loader, provider, domain, found->Id(), name);
      }
    }
  }
}

bool MachineTreeFrame::FetchMachines(NodeKey node, std::optional<int> ageDays, uint32_t options) {
  const std::optional<TreeNode> n = tree_.Node(node);
  if (!n || (n->image != kImageProvider && n->image != kImageDomain)) return false;
  std::string provider = n->caption;
  std::string domain;
  if (n->image == kImageDomain) {
    domain = n->caption;
    provider = tree_.Node(n->parent).value_or(TreeNode{}).caption;
  }
  const size_t total = table_.RowCount();
  return StartLoader(LoaderKind::Fetch, [this, provider, domain, ageDays, options, total](Loader& loader) {
    loader.options = options;
    loader.ageDays = ageDays;
    loader.total = total;
    loader.startTime = Now();
    TVozEnumNet net(*netEnum_);
    if (!domain.empty()) {
      net.EnumerateDomain(provider, domain);
      FetchDomain(loader, provider, domain, net);
      return;
    }
    net.EnumerateProvider(provider, kLevelMachine);
    std::vector<std::string> domains;
    if (!net.GetDomains(provider, domains)) return;
    for (const std::string& d : domains) {
      if (loader.stop) return;
      FetchDomain(loader, provider, d, net);
    }
  });
}

bool MachineTreeFrame::RefreshMachine(int32_t id, uint32_t options) {
  std::lock_guard lock(tableLock_);
  const tables::Row row = table_.RowById(id);
  if (!row) return false;
  const std::string machine(row.Text(mfMachineName));
  const NodeKey domainNode = tree_.FindLevelOne(row.Text(mfDomainName));
  const NodeKey machineNode = domainNode == kNoNode ? kNoNode : tree_.FindChild(domainNode, machine);
  const std::optional<TreeNode> node = tree_.Node(machineNode);
  if (!node) return false;
  const ContactResult contact = ContactMachine(services_, machine, options, Today(), true);
  UpdateMachineRecord(table_, node->data, contact.flags, contact.facts, Now());
  if (const tables::Row updated = table_.RowById(node->data)) AddMachineNode(updated);
  tree_.Free(machineNode);
  return (contact.flags & dc::kUnreachable) == 0;
}

}  // namespace discovery
