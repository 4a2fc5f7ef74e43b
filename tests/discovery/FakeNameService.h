#pragma once
// Stand-ins for the resolver and ICMP echo that answer from tables and remember what
// they were asked.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Icmp.h"
#include "platform/Resolver.h"

namespace discoverytest {

class FakeResolver : public platform::Resolver {
 public:
  platform::WinError Startup() override {
    ++startups;
    if (startupError == 0) ++started;
    return startupError;
  }
  platform::WinError Cleanup() override {
    ++cleanups;
    if (started == 0) return platform::kWsaNotInitialised;
    --started;
    return 0;
  }
  platform::WinError HostByName(std::string_view name, platform::HostEntry& entry, platform::CallTimeout) override {
    namesAsked.emplace_back(name);
    const auto it = forward.find(std::string(name));
    if (it == forward.end()) return platform::kWsaHostNotFound;
    entry.name = std::string(name);
    entry.addresses = {it->second};
    return 0;
  }
  platform::WinError HostByAddr(platform::Ipv4Address address, platform::HostEntry& entry,
                                platform::CallTimeout) override {
    addressesAsked.push_back(platform::InetNtoa(address));
    const auto it = reverse.find(platform::InetNtoa(address));
    if (it == reverse.end()) return platform::kWsaHostNotFound;
    entry.name = it->second;
    entry.addresses = {address};
    return 0;
  }

  platform::WinError startupError = 0;
  std::map<std::string, platform::Ipv4Address> forward;
  std::map<std::string, std::string> reverse;  // dotted text -> host name
  int startups = 0;
  int cleanups = 0;
  int started = 0;
  std::vector<std::string> namesAsked;
  std::vector<std::string> addressesAsked;
};

class FakeIcmp : public platform::Icmp {
 public:
  platform::WinError CreateFile(platform::IcmpHandle& handle) override {
    if (createError != 0) return createError;
    handle = {++opened};
    return 0;
  }
  uint32_t SendEcho(platform::IcmpHandle, platform::Ipv4Address destination, std::span<const uint8_t> data,
                    std::chrono::milliseconds timeout, platform::EchoResult& result) override {
    sentTo.push_back(platform::InetNtoa(destination));
    sentData.assign(data.begin(), data.end());
    timeouts.push_back(timeout);
    if (raises) throw std::runtime_error("the echo failed inside");
    result = answer;
    return answer.replies;
  }
  platform::WinError CloseHandle(platform::IcmpHandle) override {
    ++closed;
    return 0;
  }

  platform::WinError createError = 0;
  bool raises = false;  // the echo throws, as a backend failing inside would
  platform::EchoResult answer;
  uint64_t opened = 0;
  int closed = 0;
  std::vector<std::string> sentTo;
  std::vector<uint8_t> sentData;
  std::vector<std::chrono::milliseconds> timeouts;
};

}  // namespace discoverytest
