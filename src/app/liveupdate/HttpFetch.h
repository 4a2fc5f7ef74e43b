#pragma once
// One HTTP or HTTPS GET through libcurl, as the live update makes it: only http and https
// (also for redirects), certificates and host names verified, the body capped, connect and
// total time-outs, the proxy chosen by the connection settings' access type, and the
// settings' user name and password given to a web server or proxy that asks for them.
// A stop request ends the transfer at once.
#include <chrono>
#include <cstddef>
#include <stop_token>
#include <string>
#include <string_view>

#include "app/LiveUpdateSettings.h"

namespace app {

struct FetchRequest {
  std::string address;
  UpdateConnection connection;  // proxy, user name and password
  std::chrono::milliseconds connectTimeout{15000};
  std::chrono::milliseconds totalTimeout{60000};
  size_t maxBody = 64 * 1024;  // a longer successful body ends the transfer as TooLarge
  std::string caFile;          // trusted certificates in place of the system's; empty: the system's
};

struct FetchResult {
  enum class Kind {
    Answered,        // the server (or proxy) answered: see httpStatus
    Aborted,         // the stop request ended it
    BadAddress,      // not an address curl can read
    Unreachable,     // name not resolved, connection refused, a redirect to elsewhere than http or https
    ConnectionLost,  // the connection broke or closed before the answer was complete
    TimedOut,
    Certificate,  // TLS failed: the certificate or host name did not verify, or no handshake
    TooLarge,
  };
  Kind kind = Kind::Unreachable;
  // Answered: the last response's status; a proxy that refused to open a tunnel for
  // https with 407 answers that.
  long httpStatus = 0;
  std::string body;    // Answered with a 2xx status: the body
  std::string detail;  // what curl said went wrong, for the log; never holds the password
};

FetchResult HttpGet(const FetchRequest& request, std::stop_token stop);

// ProxyByPass ("host;host;...", as the settings keep it) as curl's no-proxy list
// ("host,host"): entries trimmed, empty ones dropped, "*.domain" taken as ".domain".
std::string NoProxyList(std::string_view byPass);

}  // namespace app
