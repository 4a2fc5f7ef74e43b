#include "platform/posix/PosixResolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform::posix {
namespace {

WinError ErrorForLookup(int error) {
  switch (error) {
    case EAI_NONAME:
      return kWsaHostNotFound;
    case EAI_NODATA:
    case EAI_ADDRFAMILY:
      return kWsaNoData;
    case EAI_AGAIN:
      return kWsaTryAgain;
    case EAI_MEMORY:
      return kErrorNotEnoughMemory;
    default:
      return kWsaNoRecovery;
  }
}

bool IsReservedInvalidName(std::string_view name) {
  if (name.ends_with('.')) name.remove_suffix(1);
  constexpr std::string_view kInvalid = "invalid";
  if (name.size() < kInvalid.size()) return false;
  const auto tld = name.substr(name.size() - kInvalid.size());
  const bool isInvalid = std::equal(tld.begin(), tld.end(), kInvalid.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
  });
  return isInvalid && (name.size() == kInvalid.size() || name[name.size() - kInvalid.size() - 1] == '.');
}

WinError LookUpName(const std::string& name, HostEntry& entry) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;  // one entry per address
  hints.ai_flags = AI_CANONNAME;
  addrinfo* found = nullptr;
  const int error = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
  if (error != 0) return ErrorForLookup(error);
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owner(found, &::freeaddrinfo);
  entry.name = found->ai_canonname != nullptr ? found->ai_canonname : name;
  for (const addrinfo* item = found; item != nullptr; item = item->ai_next) {
    if (item->ai_family != AF_INET || item->ai_addrlen < sizeof(sockaddr_in)) continue;
    sockaddr_in address{};
    std::copy_n(reinterpret_cast<const char*>(item->ai_addr), sizeof address, reinterpret_cast<char*>(&address));
    const Ipv4Address value{ntohl(address.sin_addr.s_addr)};
    if (std::find(entry.addresses.begin(), entry.addresses.end(), value) == entry.addresses.end()) {
      entry.addresses.push_back(value);
    }
  }
  return entry.addresses.empty() ? kWsaNoData : kErrorSuccess;
}

WinError LookUpAddress(Ipv4Address address, HostEntry& entry) {
  sockaddr_in socketAddress{};
  socketAddress.sin_family = AF_INET;
  socketAddress.sin_addr.s_addr = htonl(address.value);
  std::array<char, NI_MAXHOST> host{};
  const int error = ::getnameinfo(reinterpret_cast<const sockaddr*>(&socketAddress), sizeof socketAddress,
                                  host.data(), host.size(), nullptr, 0, NI_NAMEREQD);
  if (error != 0) return ErrorForLookup(error);
  entry.name = host.data();
  entry.addresses = {address};
  return kErrorSuccess;
}

}  // namespace

class PosixResolver::LookupSlots {
 public:
  explicit LookupSlots(size_t count) : free_(count) {}

  // Takes a place, waiting for one until the deadline; false when none came free.
  bool Take(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    if (!freed_.wait_until(lock, deadline, [this] { return free_ > 0; })) return false;
    --free_;
    return true;
  }
  void Give() {
    {
      std::lock_guard lock(mutex_);
      ++free_;
    }
    freed_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable freed_;
  size_t free_;
};

PosixResolver::PosixResolver() : PosixResolver(NameService{LookUpName, LookUpAddress}) {}

PosixResolver::PosixResolver(NameService service, size_t maxLookups)
    : service_(std::move(service)), slots_(std::make_shared<LookupSlots>(maxLookups)) {}

WinError PosixResolver::RunWithTimeout(std::function<WinError(HostEntry&)> lookup, HostEntry& entry,
                                       CallTimeout timeout) {
  struct Outcome {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    WinError code = kWsaNoRecovery;
    HostEntry entry;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::max(timeout, CallTimeout{0});
  if (!slots_->Take(deadline)) return kWsaTryAgain;
  const auto outcome = std::make_shared<Outcome>();
  try {
    std::thread([outcome, slots = slots_, work = std::move(lookup)] {
      HostEntry found;
      const WinError code = work(found);
      {
        std::lock_guard lock(outcome->mutex);
        outcome->code = code;
        outcome->entry = std::move(found);
        outcome->finished = true;
      }
      outcome->done.notify_all();
      slots->Give();
    }).detach();
  } catch (const std::system_error&) {
    slots_->Give();
    return kErrorNotEnoughMemory;
  }
  std::unique_lock lock(outcome->mutex);
  if (!outcome->done.wait_until(lock, deadline, [&] { return outcome->finished; })) return kWsaTryAgain;
  entry = std::move(outcome->entry);
  return outcome->code;
}

WinError PosixResolver::Startup() {
  ++started_;
  return kErrorSuccess;
}

WinError PosixResolver::Cleanup() {
  int count = started_.load();
  do {
    if (count == 0) return kWsaNotInitialised;
  } while (!started_.compare_exchange_weak(count, count - 1));
  return kErrorSuccess;
}

WinError PosixResolver::HostByName(std::string_view name, HostEntry& entry, CallTimeout timeout) {
  entry = HostEntry{};
  constexpr size_t kMaxHostName = 255;
  if (name.size() > kMaxHostName || name.find('\0') != std::string_view::npos || IsReservedInvalidName(name)) {
    return kWsaHostNotFound;
  }
  if (const auto address = ParseIpv4(name)) {
    entry.name = std::string(name);
    entry.addresses = {*address};
    return kErrorSuccess;
  }
  in_addr legacy{};
  std::string text(name);
  if (!text.empty() && ::inet_aton(text.c_str(), &legacy) != 0) return kWsaHostNotFound;
  if (text.empty()) {
    std::array<char, kMaxHostName + 1> own{};
    if (::gethostname(own.data(), own.size() - 1) != 0) return kWsaNoRecovery;
    text = own.data();
  }
  return RunWithTimeout([text, byName = service_.byName](HostEntry& found) { return byName(text, found); }, entry,
                        timeout);
}

WinError PosixResolver::HostByAddr(Ipv4Address address, HostEntry& entry, CallTimeout timeout) {
  entry = HostEntry{};
  return RunWithTimeout(
      [address, byAddress = service_.byAddress](HostEntry& found) { return byAddress(address, found); }, entry,
      timeout);
}

}  // namespace platform::posix
