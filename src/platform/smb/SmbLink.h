#pragma once
// One authenticated RPC pipe to one machine over SMB. Calls run on the caller's thread, one
// at a time, and give up at their time-out or on a stop request; the pipe is then broken and
// later calls fail at once with 1722. Opening runs on a thread of its own, so that a caller
// can give up on a machine that does not answer without waiting for it; that thread closes
// what it opened late.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/CallTimeout.h"
#include "platform/rpc/RpcTransport.h"

namespace platform::smb {

// ERROR_CANCELLED: a call ended by a stop request.
inline constexpr WinError kErrorCancelled = 1223;

struct SmbLogin {
  std::string domain;  // empty: the machine's own accounts
  std::string user;    // empty: an anonymous session
  std::string password;
  friend bool operator==(const SmbLogin&, const SmbLogin&) = default;
};

class SmbLink {
 public:
  // Opens \PIPE\<iface.pipe> on `address` (host name or IP address) as `login`.
  static WinError Open(const std::string& address, const SmbLogin& login, const rpc::RpcInterface& iface,
                       CallTimeout timeout, std::stop_token stop, std::shared_ptr<SmbLink>& link);
  ~SmbLink();
  SmbLink(const SmbLink&) = delete;
  SmbLink& operator=(const SmbLink&) = delete;

  WinError Call(uint16_t opnum, const std::vector<uint8_t>& in, std::vector<uint8_t>& out, CallTimeout timeout,
                std::stop_token stop);
  // False once a call was given up on or the connection dropped.
  bool Usable() const;
  // Waits up to `bound` for every opening thread of the process to have ended.
  static void AwaitClosed(std::chrono::milliseconds bound);
  std::chrono::steady_clock::time_point LastUsed() const { return lastUsed_.load(); }

  struct State;

 private:
  explicit SmbLink(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
  std::atomic<std::chrono::steady_clock::time_point> lastUsed_{std::chrono::steady_clock::now()};
};

// The transport of one call sequence over a link, with the time-out and stop request that
// every call of the sequence keeps.
class LinkTransport : public rpc::RpcTransport {
 public:
  LinkTransport(SmbLink& link, CallTimeout timeout, std::stop_token stop)
      : link_(link), timeout_(timeout), stop_(std::move(stop)) {}
  WinError Call(uint16_t opnum, const std::vector<uint8_t>& request, std::vector<uint8_t>& response) override {
    return link_.Call(opnum, request, response, timeout_, stop_);
  }

 private:
  SmbLink& link_;
  CallTimeout timeout_;
  std::stop_token stop_;
};

}  // namespace platform::smb
