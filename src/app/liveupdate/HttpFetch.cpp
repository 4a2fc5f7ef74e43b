#include "app/liveupdate/HttpFetch.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "app/liveupdate/ProgramVersion.h"

namespace app {

namespace {

constexpr char kProtocols[] = "http,https";
constexpr long kMaxRedirects = 5;
constexpr int kPollMs = 1000;  // the longest wait between looks at the transfer; a stop wakes it at once

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiCleanup {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// Where the body goes: kept only for a successful answer, and only up to the cap.
struct Sink {
  CURL* easy = nullptr;
  size_t max = 0;
  std::string body;
  bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  Sink& sink = *static_cast<Sink*>(user);
  const size_t bytes = size * count;
  long status = 0;
  curl_easy_getinfo(sink.easy, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) return bytes;  // an error page: read and dropped
  if (bytes > sink.max - sink.body.size()) {
    sink.tooLarge = true;
    return 0;  // ends the transfer
  }
  sink.body.append(data, bytes);
  return bytes;
}

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void SetProxy(CURL* easy, const UpdateConnection& c) {
  switch (c.accessType) {
    case ProxyAccessType::Preconfig:
      // The system's settings: on this platform the proxy environment variables, which
      // curl reads when no proxy is set.
      return;
    case ProxyAccessType::Direct:
      // An empty proxy is no proxy, whatever the environment says.
      curl_easy_setopt(easy, CURLOPT_PROXY, "");
      return;
    case ProxyAccessType::UseProxy:
      // No server typed: nothing to go through, so the connection is direct.
      curl_easy_setopt(easy, CURLOPT_PROXY, c.server.c_str());
      curl_easy_setopt(easy, CURLOPT_PROXYPORT, static_cast<long>(c.port));
      // Set even when empty, so that no_proxy in the environment does not add to the list.
      curl_easy_setopt(easy, CURLOPT_NOPROXY, NoProxyList(c.byPass).c_str());
      return;
  }
}

FetchResult::Kind KindOf(CURLcode code, bool tooLarge) {
  switch (code) {
    case CURLE_OK:
      return FetchResult::Kind::Answered;
    case CURLE_URL_MALFORMAT:
      return FetchResult::Kind::BadAddress;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_UNSUPPORTED_PROTOCOL:  // a redirect to anything but http or https
    case CURLE_TOO_MANY_REDIRECTS:
      return FetchResult::Kind::Unreachable;
    case CURLE_OPERATION_TIMEDOUT:
      return FetchResult::Kind::TimedOut;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return FetchResult::Kind::ConnectionLost;
    case CURLE_WRITE_ERROR:
      return tooLarge ? FetchResult::Kind::TooLarge : FetchResult::Kind::ConnectionLost;
    case CURLE_FILESIZE_EXCEEDED:
      return FetchResult::Kind::TooLarge;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
      return FetchResult::Kind::Certificate;
    default:
      return FetchResult::Kind::Unreachable;
  }
}

}  // namespace

std::string NoProxyList(std::string_view byPass) {
  std::string list;
  while (!byPass.empty()) {
    const size_t end = byPass.find(';');
    std::string_view entry = byPass.substr(0, end);
    byPass = end == std::string_view::npos ? std::string_view() : byPass.substr(end + 1);
    while (!entry.empty() && (entry.front() == ' ' || entry.front() == '\t')) entry.remove_prefix(1);
    while (!entry.empty() && (entry.back() == ' ' || entry.back() == '\t')) entry.remove_suffix(1);
    // curl matches a domain and every name below it; the wildcard says the same.
    if (entry.starts_with("*.")) entry.remove_prefix(1);
    if (entry.empty()) continue;
    if (!list.empty()) list += ',';
    list += entry;
  }
  return list;
}

FetchResult HttpGet(const FetchRequest& request, std::stop_token stop) {
  InitCurlOnce();
  FetchResult result;
  const std::unique_ptr<CURL, EasyCleanup> easy(curl_easy_init());
  const std::unique_ptr<CURLM, MultiCleanup> multi(curl_multi_init());
  if (!easy || !multi) {
    result.detail = "curl could not be set up";
    return result;
  }
  CURL* e = easy.get();
  char error[CURL_ERROR_SIZE] = {};
  Sink sink{e, request.maxBody, {}, false};
  const std::string userAgent = "Quorvane/" + std::string(kRunningVersion);

  curl_easy_setopt(e, CURLOPT_URL, request.address.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kProtocols);
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, userAgent.c_str());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
  // Certificates and host names are verified as curl does by default; only the set of
  // trusted certificates may be another.
  if (!request.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, request.caFile.c_str());
  SetProxy(e, request.connection);
  if (!request.connection.userName.empty()) {
    // Sent only to a web server or proxy that asks, in the way it asks for.
    curl_easy_setopt(e, CURLOPT_USERNAME, request.connection.userName.c_str());
    curl_easy_setopt(e, CURLOPT_PASSWORD, request.connection.password.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
    curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, request.connection.userName.c_str());
    curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, request.connection.password.c_str());
    curl_easy_setopt(e, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
  }

  curl_multi_add_handle(multi.get(), e);
  CURLcode code = CURLE_OK;
  bool aborted = false;
  {
    // Wakes the wait below when the stop is requested; gone before the handles are.
    const std::stop_callback wake(stop, [m = multi.get()] { curl_multi_wakeup(m); });
    int running = 1;
    while (true) {
      if (stop.stop_requested()) {
        aborted = true;
        break;
      }
      if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
        code = CURLE_FAILED_INIT;
        break;
      }
      if (running == 0) {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &left))
          if (message->msg == CURLMSG_DONE) code = message->data.result;
        break;
      }
      if (curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr) != CURLM_OK) {
        code = CURLE_FAILED_INIT;
        break;
      }
    }
  }
  long status = 0;
  long connectStatus = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_getinfo(e, CURLINFO_HTTP_CONNECTCODE, &connectStatus);
  curl_multi_remove_handle(multi.get(), e);

  if (aborted) {
    result.kind = FetchResult::Kind::Aborted;
    return result;
  }
  result.kind = KindOf(code, sink.tooLarge);
  if (code != CURLE_OK) result.detail = error[0] ? error : curl_easy_strerror(code);
  if (result.kind != FetchResult::Kind::Answered && connectStatus == 407) {
    result.kind = FetchResult::Kind::Answered;  // the proxy asked for credentials
    status = connectStatus;
  }
  if (result.kind == FetchResult::Kind::Answered) {
    result.httpStatus = status;
    result.body = std::move(sink.body);
  }
  return result;
}

}  // namespace app
