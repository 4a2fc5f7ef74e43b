#include "platform/smb/SmbLink.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/smb/NtStatus.h"
#include "platform/smb/SambaRpc.h"

namespace platform::smb {
namespace {

constexpr int kSmbPort = 445;
constexpr uint32_t kStatusCancelled = 0xC0000120;

// Whether the machine takes a connection on the SMB port, within `timeout`. Samba's own
// connect reports a refused connection as a lack of memory and may wait far longer than
// the call's time-out for a machine that does not answer, so the answer comes from here.
WinError ProbeSmbPort(const std::string& address, CallTimeout timeout) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(address.c_str(), std::to_string(kSmbPort).c_str(), &hints, &found) != 0 || !found) {
    return kErrorBadNetPath;
  }
  WinError result = kErrorBadNetPath;
  const int fd = socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
  if (fd >= 0) {
    int error = connect(fd, found->ai_addr, found->ai_addrlen) == 0 ? 0 : errno;
    if (error == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      const int ready = poll(&p, 1, static_cast<int>(timeout.count()));
      socklen_t length = sizeof(error);
      if (ready == 1) {
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
      } else {
        error = ETIMEDOUT;
      }
    }
    switch (error) {
      case 0: result = kErrorSuccess; break;
      case ENETUNREACH: result = kErrorNetworkUnreachable; break;
      case EHOSTUNREACH: result = kErrorHostUnreachable; break;
      default: result = kErrorBadNetPath; break;
    }
    close(fd);
  }
  freeaddrinfo(found);
  return result;
}

// Opening threads still running, so that the backend can let them finish before it goes.
std::mutex threadsMutex;
std::condition_variable threadsEnded;
size_t threadsRunning = 0;

}  // namespace

struct SmbLink::State {
  // What the opening thread and the caller that waits for it share.
  std::mutex mutex;
  std::condition_variable_any changed;
  bool opened = false;     // the opening thread is done
  bool abandoned = false;  // the caller gave up waiting: the thread closes what it opened
  WinError openResult = kRpcServerUnavailable;

  // The open pipe: used by one call at a time, the one that set `calling`.
  std::mutex callMutex;
  std::condition_variable_any callDone;
  bool calling = false;
  quorvane_rpc_pipe* pipe = nullptr;
  std::atomic<bool> broken = false;
  int wakeFd = -1;  // an eventfd a stop request writes to, waking the call in progress

  ~State() {
    quorvane_rpc_close(pipe);
    if (wakeFd >= 0) close(wakeFd);
  }

  static void OpenPipe(const std::shared_ptr<State>& state, const std::string& address, const SmbLogin& login,
                       const rpc::RpcInterface& iface, CallTimeout timeout) {
    quorvane_rpc_pipe* pipe = nullptr;
    WinError result = ProbeSmbPort(address, timeout);
    if (result == kErrorSuccess) {
      const quorvane_rpc_login samba{login.domain.c_str(), login.user.empty() ? nullptr : login.user.c_str(),
                                     login.password.c_str()};
      const auto seconds = std::max<int64_t>(1, std::chrono::ceil<std::chrono::seconds>(timeout).count());
      result = OpenStatusToWinError(quorvane_rpc_open(address.c_str(), iface.pipe, iface.uuid, iface.major,
                                                      iface.minor, &samba, static_cast<uint32_t>(seconds), &pipe));
    }
    {
      std::lock_guard lock(state->mutex);
      if (state->abandoned) {
        quorvane_rpc_close(pipe);
      } else {
        state->pipe = pipe;
        state->openResult = result;
      }
      state->opened = true;
    }
    state->changed.notify_all();
    std::lock_guard lock(threadsMutex);
    --threadsRunning;
    threadsEnded.notify_all();
  }
};

WinError SmbLink::Open(const std::string& address, const SmbLogin& login, const rpc::RpcInterface& iface,
                       CallTimeout timeout, std::stop_token stop, std::shared_ptr<SmbLink>& link) {
  auto state = std::make_shared<State>();
  state->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (state->wakeFd < 0) return kErrorTooManyOpenFiles;
  {
    std::lock_guard lock(threadsMutex);
    ++threadsRunning;
  }
  // The thread holds the state, so it may outlive a caller that gave up on it.
  std::thread(State::OpenPipe, state, address, login, iface, timeout).detach();
  std::unique_lock lock(state->mutex);
  if (!state->changed.wait_for(lock, stop, timeout, [&] { return state->opened; })) {
    state->abandoned = true;
    return stop.stop_requested() ? kErrorCancelled : kErrorTimeout;
  }
  if (state->openResult != kErrorSuccess) return state->openResult;
  lock.unlock();
  link.reset(new SmbLink(std::move(state)));
  return kErrorSuccess;
}

SmbLink::~SmbLink() = default;

WinError SmbLink::Call(uint16_t opnum, const std::vector<uint8_t>& in, std::vector<uint8_t>& out, CallTimeout timeout,
                       std::stop_token stop) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  // Another caller's call comes first; wait for it as long as this call may take.
  {
    std::unique_lock lock(state_->callMutex);
    if (!state_->callDone.wait_until(lock, stop, deadline, [&] { return !state_->calling; }))
      return stop.stop_requested() ? kErrorCancelled : kErrorTimeout;
    state_->calling = true;
  }
  struct Release {
    State& state;
    ~Release() {
      {
        std::lock_guard lock(state.callMutex);
        state.calling = false;
      }
      state.callDone.notify_one();
    }
  } release{*state_};
  if (state_->broken) return kRpcServerUnavailable;
  lastUsed_ = Clock::now();
  uint64_t pending = 0;
  while (read(state_->wakeFd, &pending, sizeof pending) > 0) {
  }
  const int wakeFd = state_->wakeFd;
  std::stop_callback wake(stop, [wakeFd] {
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wakeFd, &one, sizeof one);
  });
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  uint8_t* data = nullptr;
  size_t length = 0;
  uint32_t fault = 0;
  int woken = 0;
  const uint32_t status =
      quorvane_rpc_call(state_->pipe, opnum, in.data(), in.size(), static_cast<uint32_t>(std::max<int64_t>(left, 1)),
                        wakeFd, &data, &length, &fault, &woken);
  if (data) out.assign(data, data + length);
  quorvane_rpc_free(data);
  lastUsed_ = Clock::now();
  WinError result = woken || status == kStatusCancelled ? kErrorCancelled : CallStatusToWinError(status, fault);
  if (result == kErrorCancelled || result == kErrorTimeout || result == kRpcServerUnavailable ||
      !quorvane_rpc_connected(state_->pipe)) {
    state_->broken = true;  // a call given up on leaves the pipe in no known state
  }
  return result;
}

void SmbLink::AwaitClosed(std::chrono::milliseconds bound) {
  std::unique_lock lock(threadsMutex);
  threadsEnded.wait_for(lock, bound, [] { return threadsRunning == 0; });
}

bool SmbLink::Usable() const { return !state_->broken; }

}  // namespace platform::smb
