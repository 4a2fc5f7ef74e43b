#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (an ephemeral port) for the live update's tests:
// it answers each request with what the test's handler returns, optionally over TLS, and
// can cut an answer short or never answer at all. One connection at a time, each closed
// after its answer; what it was asked is kept for the test to look at. It also serves as a
// proxy: a request through a proxy carries the whole address as its target.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct HttpRequest {
  std::string method;
  std::string target;                          // "/path", or "http://host:port/path" through a proxy
  std::map<std::string, std::string> headers;  // names in lower case

  std::string Header(const std::string& lowerName) const;
};

struct HttpReply {
  enum class Send {
    Whole,     // headers and body
    CutShort,  // headers promising the whole body, half of it, then the connection closes
    Nothing,   // the request is read and never answered; the connection stays open
  };
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool contentLength = true;  // false: no Content-Length, the body ends with the connection
  Send send = Send::Whole;
};

// A self-signed certificate and its key, made with the openssl command in `folder`
// (cert.pem, key.pem), for the names given as openssl's subjectAltName takes them.
struct TlsIdentity {
  std::filesystem::path certFile;
  std::filesystem::path keyFile;
};
std::optional<TlsIdentity> MakeSelfSignedIdentity(const std::filesystem::path& folder,
                                                  std::string_view names = "DNS:localhost,IP:127.0.0.1");

class LoopbackHttpServer {
 public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;

  explicit LoopbackHttpServer(Handler handler, std::optional<TlsIdentity> tls = std::nullopt);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  bool Listening() const { return listenFd_ >= 0; }
  uint16_t Port() const { return port_; }
  // "http://127.0.0.1:PORT/path" ("https" over TLS); another host name for the same server
  // may be given ("localhost").
  std::string Url(std::string_view path, std::string_view host = "127.0.0.1") const;
  std::vector<HttpRequest> Requests() const;
  int TlsHandshakesFailed() const;

 private:
  struct Tls;
  void Serve();
  void Answer(int fd);

  Handler handler_;
  std::unique_ptr<Tls> tls_;
  int listenFd_ = -1;
  int wake_[2] = {-1, -1};
  uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::vector<HttpRequest> requests_;
  int handshakesFailed_ = 0;
  std::vector<int> held_;  // connections never answered, closed when the server goes
  std::thread thread_;
};

// "Basic " and the Base64 of "user:password", as a client sends it.
std::string BasicCredentials(std::string_view user, std::string_view password);

// A port on 127.0.0.1 where nothing listens (it was bound and closed again).
uint16_t ClosedLoopbackPort();

// A listener on 127.0.0.1 whose queue of connections is full: a connection to it is never
// completed, so a client's connect time-out strikes.
class FullListener {
 public:
  FullListener();
  ~FullListener();
  FullListener(const FullListener&) = delete;
  FullListener& operator=(const FullListener&) = delete;
  uint16_t Port() const { return port_; }

 private:
  int listenFd_ = -1;
  int filler_ = -1;
  uint16_t port_ = 0;
};

}  // namespace testsupport
