#include "platform/posix/PosixIcmp.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "platform/posix/IcmpPacket.h"

namespace platform::posix {

struct PosixIcmp::Endpoint {
  int fd = -1;
  bool raw = false;
  uint16_t identifier = 0;  // raw sockets only: ping sockets set their own
  uint16_t nextSequence = 1;
  std::mutex busy;  // one echo at a time, so that one echo never reads another's answer

  Endpoint() = default;
  Endpoint(const Endpoint&) = delete;
  Endpoint& operator=(const Endpoint&) = delete;
  ~Endpoint() {
    if (fd >= 0) ::close(fd);
  }
};

namespace {

using Clock = std::chrono::steady_clock;

// Windows refuses larger echo data.
constexpr size_t kMaxEchoData = 65500;

// A raw socket sees every ICMP message of the host, so each raw endpoint gets its own
// identifier; starting at a random one keeps other processes' pings apart as well.
uint16_t NextRawIdentifier() {
  static std::atomic<uint16_t> next{static_cast<uint16_t>(std::random_device{}())};
  return next.fetch_add(1);
}

WinError ErrorForSocketCreation(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return kErrorAccessDenied;
    case EMFILE:
    case ENFILE:
      return kErrorTooManyOpenFiles;
    case ENOMEM:
    case ENOBUFS:
      return kErrorNotEnoughMemory;
    case EAFNOSUPPORT:
    case EPROTONOSUPPORT:
    case ESOCKTNOSUPPORT:
      return kErrorNotSupported;
    default:
      return kErrorGenFailure;
  }
}

Ipv4Address AddressOf(const sockaddr_in& address) { return Ipv4Address{ntohl(address.sin_addr.s_addr)}; }

// Reads one entry of a ping socket's error queue: an ICMP error about one of its echoes,
// or an error the local stack reported.
EchoAnswer ReadErrorQueue(int fd, const EchoKey& key) {
  std::array<uint8_t, 576> quoted{};
  std::array<char, 512> control{};
  sockaddr_in address{};
  iovec io{quoted.data(), quoted.size()};
  msghdr message{};
  message.msg_name = &address;
  message.msg_namelen = sizeof address;
  message.msg_iov = &io;
  message.msg_iovlen = 1;
  message.msg_control = control.data();
  message.msg_controllen = control.size();
  const ssize_t size = ::recvmsg(fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT);
  if (size < 0) return {};
  for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level != IPPROTO_IP || header->cmsg_type != IP_RECVERR) continue;
    sock_extended_err error{};
    std::memcpy(&error, CMSG_DATA(header), sizeof error);
    sockaddr_in offender{};
    if (header->cmsg_len >= CMSG_LEN(sizeof error + sizeof offender)) {
      std::memcpy(&offender, CMSG_DATA(header) + sizeof error, sizeof offender);
    }
    if (!QuotesOurRequest(std::span<const uint8_t>(quoted.data(), static_cast<size_t>(size)), key)) return {};
    if (error.ee_origin == SO_EE_ORIGIN_ICMP) {
      return {EchoAnswer::Kind::kError, StatusForIcmpError(error.ee_type, error.ee_code), AddressOf(offender), 0};
    }
    return {EchoAnswer::Kind::kError, StatusForSocketError(static_cast<int>(error.ee_errno)), Ipv4Address{}, 0};
  }
  return {};
}

}  // namespace

WinError PosixIcmp::CreateFile(IcmpHandle& handle) {
  handle = {};
  auto endpoint = std::make_shared<Endpoint>();
  int error = 0;
  if (kind_ != IcmpSocketKind::kRaw) {
    endpoint->fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (endpoint->fd >= 0) {
      // ICMP errors about our echoes arrive on the error queue only when asked for.
      const int on = 1;
      if (::setsockopt(endpoint->fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on) != 0) {
        return ErrorForSocketCreation(errno);
      }
    } else {
      error = errno;
    }
  }
  if (endpoint->fd < 0 && kind_ != IcmpSocketKind::kDatagram) {
    endpoint->fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (endpoint->fd < 0) return ErrorForSocketCreation(errno);
    endpoint->raw = true;
    endpoint->identifier = NextRawIdentifier();
    // Only the message types that can answer an echo; the filter lists those to drop.
    icmp_filter filter{};
    filter.data = ~((1u << kIcmpEchoReply) | (1u << kIcmpDestUnreachable) | (1u << kIcmpSourceQuench) |
                    (1u << kIcmpTimeExceeded) | (1u << kIcmpParameterProblem));
    ::setsockopt(endpoint->fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);  // only an optimisation
  }
  if (endpoint->fd < 0) return ErrorForSocketCreation(error);

  handle.value = endpoints_.Add(std::move(endpoint));
  return kErrorSuccess;
}

std::shared_ptr<PosixIcmp::Endpoint> PosixIcmp::Find(IcmpHandle handle) const {
  return endpoints_.Get(handle.value).value_or(nullptr);
}

WinError PosixIcmp::CloseHandle(IcmpHandle handle) {
  return endpoints_.Remove(handle.value) ? kErrorSuccess : kErrorInvalidHandle;
}

uint32_t PosixIcmp::SendEcho(IcmpHandle handle, Ipv4Address destination, std::span<const uint8_t> data,
                             std::chrono::milliseconds timeout, EchoResult& result) {
  result = EchoResult{};
  if (data.size() > kMaxEchoData) {
    result.status = kErrorInvalidParameter;
    return 0;
  }
  const auto endpoint = Find(handle);  // keeps the socket open even if the handle is closed meanwhile
  if (!endpoint) {
    result.status = kErrorInvalidHandle;
    return 0;
  }
  std::lock_guard busy(endpoint->busy);
  const EchoKey key{destination, endpoint->identifier, endpoint->nextSequence++, endpoint->raw};
  const auto request = BuildEchoRequest(key.identifier, key.sequence, data);

  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(destination.value);
  const auto sent = Clock::now();
  ssize_t written = 0;
  do {
    written = ::sendto(endpoint->fd, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                       sizeof to);
  } while (written < 0 && errno == EINTR);
  if (written < 0) {
    result.status = StatusForSocketError(errno);  // nothing was sent, nobody answered
    return 0;
  }

  const auto deadline = sent + std::max(timeout, std::chrono::milliseconds{0});
  std::vector<uint8_t> buffer(65536);
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd poller{endpoint->fd, POLLIN, 0};
    const int ready = ::poll(&poller, 1, static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) {
      result.status = kIpGeneralFailure;
      return 0;
    }
    if (ready == 0) {
      result.status = kIpReqTimedOut;
      return 0;
    }
    EchoAnswer answer;
    if ((poller.revents & POLLERR) != 0) answer = ReadErrorQueue(endpoint->fd, key);
    if (answer.kind == EchoAnswer::Kind::kNotOurs && (poller.revents & POLLIN) != 0) {
      sockaddr_in from{};
      socklen_t fromSize = sizeof from;
      const ssize_t size = ::recvfrom(endpoint->fd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                      reinterpret_cast<sockaddr*>(&from), &fromSize);
      if (size > 0) {
        const std::span<const uint8_t> received(buffer.data(), static_cast<size_t>(size));
        answer = endpoint->raw ? ParseIpPacket(received, key) : ParseIcmpMessage(received, AddressOf(from), key);
      }
    }
    if (answer.kind == EchoAnswer::Kind::kNotOurs) continue;
    result.status = answer.status;
    result.from = answer.from;
    if (answer.kind == EchoAnswer::Kind::kError) return 0;
    result.replies = 1;
    result.dataSize = answer.dataSize;
    result.roundTripMs = static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count());
    return 1;
  }
}

}  // namespace platform::posix
