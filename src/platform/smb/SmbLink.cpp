#include "platform/smb/SmbLink.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/smb/NtStatus.h"
#include "platform/smb/SambaRpc.h"

namespace platform::smb {
namespace {

constexpr WinError kErrorNetworkUnreachable = 1231;
constexpr int kSmbPort = 445;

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

// Link threads still running, so that the backend can let them finish before it goes.
std::mutex threadsMutex;
std::condition_variable threadsEnded;
size_t threadsRunning = 0;

}  // namespace

struct SmbLink::State {
  struct Job {
    bool open = false;
    uint16_t opnum = 0;
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
    WinError result = kRpcServerUnavailable;
    bool done = false;
  };

  std::string address;
  SmbLogin login;
  rpc::RpcInterface iface{};
  uint32_t timeoutSeconds = 1;
  CallTimeout probeTimeout{};

  std::mutex mutex;
  std::condition_variable_any changed;
  std::deque<std::shared_ptr<Job>> jobs;
  bool closing = false;  // given up on or released: the thread ends after its current job
  bool broken = false;
  quorvane_rpc_pipe* pipe = nullptr;  // only the link's thread touches it

  void Run(Job& job) {
    if (job.open) {
      job.result = ProbeSmbPort(address, probeTimeout);
      if (job.result != kErrorSuccess) return;
      const quorvane_rpc_login samba{login.domain.c_str(), login.user.empty() ? nullptr : login.user.c_str(),
                                     login.password.c_str()};
      const uint32_t status =
          quorvane_rpc_open(address.c_str(), iface.pipe, iface.uuid, iface.major, iface.minor, &samba, timeoutSeconds,
                            &pipe);
      job.result = OpenStatusToWinError(status);
      return;
    }
    if (!pipe) return;
    uint8_t* out = nullptr;
    size_t length = 0;
    uint32_t fault = 0;
    const uint32_t status = quorvane_rpc_call(pipe, job.opnum, job.in.data(), job.in.size(), &out, &length, &fault);
    job.result = CallStatusToWinError(status, fault);
    if (out) job.out.assign(out, out + length);
    quorvane_rpc_free(out);
    if (job.result == kRpcServerUnavailable || !quorvane_rpc_connected(pipe)) {
      std::lock_guard lock(mutex);
      broken = true;
    }
  }

  static void Serve(const std::shared_ptr<State>& state) {
    for (;;) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock lock(state->mutex);
        state->changed.wait(lock, [&] { return state->closing || !state->jobs.empty(); });
        if (state->closing) break;
        job = state->jobs.front();
      }
      state->Run(*job);
      {
        std::lock_guard lock(state->mutex);
        state->jobs.pop_front();
        job->done = true;
      }
      state->changed.notify_all();
    }
    {
      std::lock_guard lock(state->mutex);
      for (auto& job : state->jobs) job->done = true;  // each keeps its result: 1722
      state->jobs.clear();
    }
    state->changed.notify_all();
    quorvane_rpc_close(state->pipe);
    state->pipe = nullptr;
    std::lock_guard lock(threadsMutex);
    --threadsRunning;
    threadsEnded.notify_all();
  }

  // Queues a job and waits for it; on a time-out or stop the link is given up on.
  WinError Await(const std::shared_ptr<Job>& job, CallTimeout timeout, const std::stop_token& stop) {
    std::unique_lock lock(mutex);
    if (closing || broken) return kRpcServerUnavailable;
    jobs.push_back(job);
    changed.notify_all();
    if (!changed.wait_for(lock, stop, timeout, [&] { return job->done; })) {
      closing = broken = true;
      changed.notify_all();
      return stop.stop_requested() ? kErrorCancelled : kErrorTimeout;
    }
    return job->result;
  }
};

WinError SmbLink::Open(const std::string& address, const SmbLogin& login, const rpc::RpcInterface& iface,
                       CallTimeout timeout, std::stop_token stop, std::shared_ptr<SmbLink>& link) {
  auto state = std::make_shared<State>();
  state->address = address;
  state->login = login;
  state->iface = iface;
  state->probeTimeout = timeout;
  state->timeoutSeconds =
      static_cast<uint32_t>(std::max<int64_t>(1, std::chrono::ceil<std::chrono::seconds>(timeout).count()));
  // The thread holds the state, so it may outlive a link that was given up on.
  {
    std::lock_guard lock(threadsMutex);
    ++threadsRunning;
  }
  std::thread(State::Serve, state).detach();
  auto job = std::make_shared<State::Job>();
  job->open = true;
  const WinError error = state->Await(job, timeout, stop);
  if (error != kErrorSuccess) {
    std::lock_guard lock(state->mutex);
    state->closing = true;
    state->changed.notify_all();
    return error;
  }
  link.reset(new SmbLink(std::move(state)));
  return kErrorSuccess;
}

SmbLink::~SmbLink() {
  std::lock_guard lock(state_->mutex);
  state_->closing = true;
  state_->changed.notify_all();
}

WinError SmbLink::Call(uint16_t opnum, const std::vector<uint8_t>& in, std::vector<uint8_t>& out, CallTimeout timeout,
                       std::stop_token stop) {
  lastUsed_ = std::chrono::steady_clock::now();
  auto job = std::make_shared<State::Job>();
  job->opnum = opnum;
  job->in = in;
  const WinError error = state_->Await(job, timeout, stop);
  if (error == kErrorSuccess) out = std::move(job->out);
  lastUsed_ = std::chrono::steady_clock::now();
  return error;
}

void SmbLink::AwaitClosed(std::chrono::milliseconds bound) {
  std::unique_lock lock(threadsMutex);
  threadsEnded.wait_for(lock, bound, [] { return threadsRunning == 0; });
}

bool SmbLink::Usable() const {
  std::lock_guard lock(state_->mutex);
  return !state_->closing && !state_->broken;
}

}  // namespace platform::smb
