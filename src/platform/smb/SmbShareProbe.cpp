#include "platform/smb/SmbShareProbe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <libsmbclient.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/smb/SambaRpc.h"

namespace platform::smb {
namespace {

constexpr uint16_t kSmbPort = 445;
constexpr WinError kErrorDirectory = 267;  // the share is no directory (a printer, say)

void CopyField(char* to, int room, const std::string& from) {
  if (room <= 0) return;
  const size_t size = std::min(from.size(), static_cast<size_t>(room - 1));
  std::memcpy(to, from.data(), size);
  to[size] = '\0';
}

// Hands libsmbclient the login it was given as the context's user data.
void GiveLogin(SMBCCTX* context, const char* /*server*/, const char* /*share*/, char* domain, int domainRoom,
               char* user, int userRoom, char* password, int passwordRoom) {
  const auto* login = static_cast<const SmbLogin*>(smbc_getOptionUserData(context));
  CopyField(domain, domainRoom, login->domain);
  CopyField(user, userRoom, login->user);
  CopyField(password, passwordRoom, login->password);
}

WinError FromErrno(int error) {
  switch (error) {
    case 0: return kErrorSuccess;
    case ENOENT:
    case ENODEV: return kErrorBadNetName;
    case EACCES: return kErrorAccessDenied;
    case EPERM: return kErrorLogonFailure;
    case ENOTDIR: return kErrorDirectory;
    case ETIMEDOUT: return kErrorTimeout;
    case ENOMEM: return kErrorNotEnoughMemory;
    default: return kErrorBadNetPath;  // refused, unreachable, not an SMB server
  }
}

// Run in the child process.
WinError OpenShareRoot(const std::string& address, const std::string& share, SmbLogin& login, CallTimeout timeout) {
  SMBCCTX* context = smbc_new_context();
  if (!context) return kErrorNotEnoughMemory;
  smbc_setOptionUserData(context, &login);
  smbc_setFunctionAuthDataWithContext(context, GiveLogin);
  smbc_setOptionUseKerberos(context, false);
  smbc_setOptionNoAutoAnonymousLogin(context, true);
  smbc_setPort(context, kSmbPort);
  smbc_setTimeout(context, static_cast<int>(std::clamp<int64_t>(timeout.count(), 1, INT32_MAX)));
  if (!smbc_init_context(context)) {
    const int error = errno;
    smbc_free_context(context, 1);
    return FromErrno(error ? error : ENOMEM);
  }
  const std::string url = "smb://" + address + "/" + share;
  int error = 0;
  errno = 0;
  if (SMBCFILE* dir = smbc_getFunctionOpendir(context)(context, url.c_str())) {
    smbc_getFunctionClosedir(context)(context, dir);
  } else {
    error = errno ? errno : EIO;
  }
  smbc_free_context(context, 1);
  return FromErrno(error);
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

WinError ProbeShare(const std::string& address, const std::string& share, const SmbLogin& login,
                    CallTimeout timeout, std::stop_token stop) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return kErrorTooManyOpenFiles;
  Fd answer{ends[0]}, child{ends[1]};
  Fd wake{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
  if (wake.fd < 0) return kErrorTooManyOpenFiles;
  const pid_t pid = quorvane_fork_outside_samba();
  if (pid < 0) return kErrorNotEnoughMemory;
  if (pid == 0) {
    SmbLogin own = login;
    const WinError result = OpenShareRoot(address, share, own, timeout);
    [[maybe_unused]] const auto written = write(child.fd, &result, sizeof result);
    _exit(0);
  }
  close(child.fd);
  child.fd = -1;
  const int wakeFd = wake.fd;
  std::stop_callback onStop(stop, [wakeFd] {
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wakeFd, &one, sizeof one);
  });
  WinError result = kErrorTimeout;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd fds[2] = {{answer.fd, POLLIN, 0}, {wake.fd, POLLIN, 0}};
    const int ready = poll(fds, 2, static_cast<int>(std::min<int64_t>(left, INT32_MAX)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    if (fds[1].revents != 0) {
      result = kErrorCancelled;
      break;
    }
    WinError read = 0;
    // A child that ended without an answer found no machine to ask.
    result = ::read(answer.fd, &read, sizeof read) == sizeof read ? read : kErrorBadNetPath;
    break;
  }
  if (result == kErrorTimeout || result == kErrorCancelled) kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  return result;
}

}  // namespace platform::smb
