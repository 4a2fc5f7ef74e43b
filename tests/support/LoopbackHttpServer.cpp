/*
 * One server thread accepts a connection, reads the request's head, records it, asks the handler
 * for a reply and writes that back before it accepts the next. A pipe ends the thread: the
 * destructor writes one byte that nobody reads, so the pipe stays readable and stops both the wait
 * for connections and a wait inside one. The mutex guards the recorded requests and the count of
 * failed handshakes, which tests read from their own threads. The helpers at the end build
 * credentials and ports that refuse or stall a client.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace testsupport {

namespace {

// Checked before each read, so a head can grow to 65535 + 4096 = 69631 bytes before reading stops.
constexpr size_t kMaxHead = 64 * 1024;
constexpr int kIdleMs = 10000;  // a client that sends nothing for this long is dropped

std::string Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 407:
      return "Proxy Authentication Required";
    default:
      return "Status";
  }
}

// Binds to port 0, for which the kernel picks a free port, and reads the choice back with
// getsockname. On failure it returns -1 and leaves the port untouched.
int ListenOnLoopback(int backlog, uint16_t& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof at;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(fd, backlog) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  port = ntohs(at.sin_port);
  return fd;
}

}  // namespace

// Matches exactly, so the name must be given in lower case. A missing header and an empty one both
// give an empty string.
std::string HttpRequest::Header(const std::string& lowerName) const {
  const auto found = headers.find(lowerName);
  return found == headers.end() ? std::string() : found->second;
}

struct LoopbackHttpServer::Tls {
  SSL_CTX* context = nullptr;
  ~Tls() { SSL_CTX_free(context); }
};

// One accepted connection, plain or TLS, read and written with a wait that the server's
// wake-up ends.
class Connection {
 public:
  // Takes over the SSL object but not the socket: Answer closes that itself, or keeps it open
  // beyond this object's life.
  Connection(int fd, SSL* ssl, int wake) : fd_(fd), ssl_(ssl), wake_(wake) {}
  ~Connection() { SSL_free(ssl_); }

  bool WaitReadable() const {
    // Bytes OpenSSL has already decrypted no longer show on the socket, so poll alone could wait
    // for data that is already here.
    if (ssl_ && SSL_pending(ssl_) > 0) return true;
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
    // The wake-up wins even when the client has sent data; a time-out or a poll error also gives
    // false.
    return poll(fds, 2, kIdleMs) > 0 && fds[1].revents == 0 && fds[0].revents != 0;
  }
  bool Handshake() {
    while (true) {
      const int done = SSL_accept(ssl_);
      if (done == 1) return true;
      const int error = SSL_get_error(ssl_, done);
      if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) return false;
      if (!WaitReadable()) return false;
    }
  }
  long Read(char* buffer, size_t size) {
    if (!WaitReadable()) return -1;
    if (ssl_) return SSL_read(ssl_, buffer, static_cast<int>(size));
    return ::read(fd_, buffer, size);
  }
  // Loops because a send may take only part of the data. A failed send drops the rest silently, as
  // the client has gone.
  void Write(std::string_view data) {
    while (!data.empty()) {
      const long sent = ssl_ ? SSL_write(ssl_, data.data(), static_cast<int>(data.size()))
                             : ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
      if (sent <= 0) return;
      data.remove_prefix(static_cast<size_t>(sent));
    }
  }
  // Sends TLS's closing alert, by which a client can tell a finished stream from a broken one.
  void Finish() {
    if (ssl_) SSL_shutdown(ssl_);
  }

 private:
  int fd_;
  SSL* ssl_;
  int wake_;
};

std::optional<TlsIdentity> MakeSelfSignedIdentity(const std::filesystem::path& folder, std::string_view names) {
  TlsIdentity identity{folder / "cert.pem", folder / "key.pem"};
  const std::string command =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=localhost "
      "-addext subjectAltName=" +
      std::string(names) + " -keyout '" + identity.keyFile.string() + "' -out '" + identity.certFile.string() +
      "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  return identity;
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler, std::optional<TlsIdentity> tls) : handler_(std::move(handler)) {
  // OpenSSL writes to the socket with write(): a client that hung up (one refusing the
  // certificate does) must not end the test program.
  signal(SIGPIPE, SIG_IGN);
  // Every early return below leaves listenFd_ at -1 and starts no thread, so Listening tells
  // whether the set-up succeeded.
  if (tls) {
    tls_ = std::make_unique<Tls>();
    tls_->context = SSL_CTX_new(TLS_server_method());
    if (!tls_->context || SSL_CTX_use_certificate_chain_file(tls_->context, tls->certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(tls_->context, tls->keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
      return;
  }
  // The pipe must exist before the thread starts, since Serve polls it from its first round.
  if (pipe2(wake_, O_CLOEXEC) != 0) return;
  listenFd_ = ListenOnLoopback(16, port_);
  if (listenFd_ >= 0) thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  if (wake_[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write(wake_[1], &byte, 1);
  }
  // The descriptors are closed only after the join: the thread may still be using them, and it
  // appends to held_ without a lock.
  if (thread_.joinable()) thread_.join();
  for (int fd : held_) close(fd);
  if (listenFd_ >= 0) close(listenFd_);
  for (int fd : wake_)
    if (fd >= 0) close(fd);
}

std::string LoopbackHttpServer::Url(std::string_view path, std::string_view host) const {
  return std::string(tls_ ? "https://" : "http://") + std::string(host) + ":" + std::to_string(port_) +
         std::string(path);
}

std::vector<HttpRequest> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int LoopbackHttpServer::TlsHandshakesFailed() const {
  std::lock_guard lock(mutex_);
  return handshakesFailed_;
}

// The handler runs on this thread too, so a handler that blocks holds up all later connections and
// the destructor's join.
void LoopbackHttpServer::Serve() {
  while (true) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 || fds[1].revents != 0) return;
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) Answer(fd);
  }
}

void LoopbackHttpServer::Answer(int fd) {
  SSL* ssl = nullptr;
  if (tls_) {
    ssl = SSL_new(tls_->context);
    SSL_set_fd(ssl, fd);
  }
  Connection connection(fd, ssl, wake_[0]);
  if (ssl && !connection.Handshake()) {
    // OpenSSL's error queue belongs to the thread; entries left here could make SSL_get_error
    // misjudge the next connection.
    ERR_clear_error();
    std::lock_guard lock(mutex_);
    ++handshakesFailed_;
    close(fd);
    return;
  }
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHead) {
    const long got = connection.Read(buffer, sizeof buffer);
    // A client that leaves or falls silent before its head is complete is not recorded as a
    // request.
    if (got <= 0) {
      close(fd);
      return;
    }
    head.append(buffer, static_cast<size_t>(got));
  }

  HttpRequest request;
  size_t lineEnd = head.find("\r\n");
  const std::string first = head.substr(0, lineEnd);
  const size_t space = first.find(' ');
  request.method = first.substr(0, space);
  // The target lies between the first and the last space: in "GET /a HTTP/1.1" these are at 3 and
  // 6, so 6 - 3 - 1 = 2 characters from 4 give "/a".
  request.target = first.substr(space + 1, first.rfind(' ') - space - 1);
  while (lineEnd != std::string::npos) {
    const size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string line = head.substr(start, lineEnd - start);
    const size_t colon = line.find(':');
    // The blank line that ends the head has no colon, so the loop stops before any body bytes read
    // along with it.
    if (colon == std::string::npos) break;
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const size_t value = line.find_first_not_of(' ', colon + 1);
    // A repeated header keeps only its last value.
    request.headers[name] = value == std::string::npos ? std::string() : line.substr(value);
  }
  {
    // Recorded before the handler runs, so a client that has its answer finds the request in
    // Requests. The lock is released first, which lets the handler call Requests itself.
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }

  const HttpReply reply = handler_(request);
  if (reply.send == HttpReply::Send::Nothing) {
    held_.push_back(fd);  // closed with the server; `ssl` is freed, the socket stays open
    return;
  }
  std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
  for (const auto& [name, value] : reply.headers) answer += name + ": " + value + "\r\n";
  // Counts the whole body even for CutShort: a body of 10 bytes promises 10 and sends 5.
  if (reply.contentLength) answer += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  answer += "Connection: close\r\n\r\n";
  answer += reply.send == HttpReply::Send::CutShort ? reply.body.substr(0, reply.body.size() / 2) : reply.body;
  connection.Write(answer);
  connection.Finish();
  close(fd);
}

std::string BasicCredentials(std::string_view user, std::string_view password) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::string clear = std::string(user) + ":" + std::string(password);
  std::string encoded;
  // Three bytes become four characters of six bits each, with '=' where input bytes are missing:
  // "a:b" gives "YTpi" and "a:" gives "YTo=".
  for (size_t i = 0; i < clear.size(); i += 3) {
    uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(clear[i])) << 16;
    if (i + 1 < clear.size()) group |= static_cast<uint32_t>(static_cast<unsigned char>(clear[i + 1])) << 8;
    if (i + 2 < clear.size()) group |= static_cast<unsigned char>(clear[i + 2]);
    encoded += kAlphabet[(group >> 18) & 63];
    encoded += kAlphabet[(group >> 12) & 63];
    encoded += i + 1 < clear.size() ? kAlphabet[(group >> 6) & 63] : '=';
    encoded += i + 2 < clear.size() ? kAlphabet[group & 63] : '=';
  }
  return "Basic " + encoded;
}

// Returns 0 when no listener could be set up.
uint16_t ClosedLoopbackPort() {
  uint16_t port = 0;
  const int fd = ListenOnLoopback(1, port);
  if (fd >= 0) close(fd);
  return port;
}

FullListener::FullListener() {
  // A queue of no connections holds one: the one made here fills it.
  listenFd_ = ListenOnLoopback(0, port_);
  if (listenFd_ < 0) return;
  // Nothing accepts this connection, so it keeps its place in the queue until the destructor
  // closes it.
  filler_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  at.sin_port = htons(port_);
  connect(filler_, reinterpret_cast<sockaddr*>(&at), sizeof at);
}

FullListener::~FullListener() {
  if (filler_ >= 0) close(filler_);
  if (listenFd_ >= 0) close(listenFd_);
}

}  // namespace testsupport
