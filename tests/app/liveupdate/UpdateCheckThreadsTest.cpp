// The check for updates against web servers and proxies this test starts on loopback.
// Every case sets its access type: the machine's own proxy variables never take part
// unless a case sets them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <ostream>
#include <stop_token>
#include <string>

#include "app/liveupdate/HttpFetch.h"
#include "app/liveupdate/UpdateCheck.h"
#include "support/LogFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"
#include "support/Wait.h"

namespace app {
// Failures name the outcome.
void PrintTo(UpdateOutcomeKind kind, std::ostream* out) { *out << UpdateOutcomeName(kind); }
}  // namespace app

namespace {

using app::ProxyAccessType;
using app::UpdateOutcomeKind;
using testsupport::HttpReply;
using testsupport::HttpRequest;
using testsupport::LoopbackHttpServer;

constexpr char kDownloads[] = "https://downloads.example.org/quorvane/";
constexpr char kUser[] = "updater";
constexpr char kPassword[] = "pw-9f3k";
constexpr size_t kCap = 64 * 1024;

std::string VersionFile(const std::string& version) {
  return "product=Quorvane\nversion=" + version + "\naddress=" + kDownloads + "\n";
}

HttpReply File(const std::string& version) { return {200, VersionFile(version), {}, true, HttpReply::Send::Whole}; }

HttpReply Status(int status, std::vector<std::pair<std::string, std::string>> headers = {}) {
  return {status, "<html>" + std::to_string(status) + "</html>", std::move(headers), true, HttpReply::Send::Whole};
}

// A version information file of exactly `size` bytes: the file, then a comment filling it.
std::string FileOfSize(size_t size) {
  std::string text = VersionFile("1.23.100.0") + "#";
  text += std::string(size - text.size() - 1, 'x') + "\n";
  return text;
}

// The update site: one path for each way a server may answer.
HttpReply Site(const HttpRequest& request) {
  const std::string& path = request.target;
  if (path == "/newer") return File("1.23.100.0");
  if (path == "/same") return File("1.23.86.163");
  if (path == "/older") return File("1.23.9.999");
  if (path == "/missing") return Status(404);
  if (path == "/gone") return Status(410);
  if (path == "/forbidden") return Status(403);
  if (path == "/broken") return Status(500);
  if (path == "/login") {
    if (request.Header("authorization") == testsupport::BasicCredentials(kUser, kPassword)) return File("1.23.100.0");
    return Status(401, {{"WWW-Authenticate", "Basic realm=\"updates\""}});
  }
  if (path == "/malformed") return {200, "<html><body>Welcome</body></html>", {}, true, HttpReply::Send::Whole};
  if (path == "/at-cap") return {200, FileOfSize(kCap), {}, true, HttpReply::Send::Whole};
  if (path == "/oversized") return {200, FileOfSize(kCap + 1), {}, true, HttpReply::Send::Whole};
  if (path == "/oversized-stream") return {200, FileOfSize(4 * kCap), {}, false, HttpReply::Send::Whole};
  if (path == "/cut") return {200, VersionFile("1.23.100.0"), {}, true, HttpReply::Send::CutShort};
  if (path == "/silent") return {200, {}, {}, true, HttpReply::Send::Nothing};
  if (path == "/moved") return Status(302, {{"Location", "/newer"}});
  if (path == "/to-file") return Status(302, {{"Location", "file:///etc/passwd"}});
  return Status(404);
}

// A proxy that wants the user's credentials and then answers every request with a newer
// version, wherever it was meant to go.
HttpReply AskingProxy(const HttpRequest& request) {
  if (request.Header("proxy-authorization") != testsupport::BasicCredentials(kUser, kPassword))
    return Status(407, {{"Proxy-Authenticate", "Basic realm=\"proxy\""}});
  return File("1.23.100.0");
}

app::UpdateCheck Check(const std::string& address, ProxyAccessType access = ProxyAccessType::Direct) {
  app::UpdateCheckSettings settings;
  settings.connectTimeout = std::chrono::milliseconds(5000);
  settings.totalTimeout = std::chrono::milliseconds(10000);
  app::UpdateCheck check(settings);
  app::UpdateConnection connection;
  connection.accessType = access;
  connection.updateAddress = address;
  check.SetConnection(connection);
  return check;
}

app::UpdateCheck WithCredentials(app::UpdateCheck check, const char* user, const char* password) {
  app::UpdateConnection connection = check.Connection();
  connection.userName = user;
  connection.password = password;
  check.SetConnection(connection);
  return check;
}

app::UpdateCheck ThroughProxy(const std::string& address, uint16_t proxyPort, const char* byPass = "") {
  app::UpdateCheck check = Check(address, ProxyAccessType::UseProxy);
  app::UpdateConnection connection = check.Connection();
  connection.server = "127.0.0.1";
  connection.port = proxyPort;
  connection.byPass = byPass;
  check.SetConnection(connection);
  return check;
}

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UpdateCheckThreads, EachAnswerOfTheServerIsItsOutcome) {
  LoopbackHttpServer server(Site);
  ASSERT_TRUE(server.Listening());
  struct Case {
    const char* path;
    UpdateOutcomeKind kind;
  } cases[] = {
      {"/newer", UpdateOutcomeKind::NewerVersion},
      {"/same", UpdateOutcomeKind::NoUpdate},
      {"/older", UpdateOutcomeKind::NoUpdate},  // as text "1.23.9.999" would be the newer
      {"/missing", UpdateOutcomeKind::FileMissing},
      {"/gone", UpdateOutcomeKind::FileMissing},
      {"/forbidden", UpdateOutcomeKind::Refused},
      {"/login", UpdateOutcomeKind::Refused},  // no credentials set
      {"/broken", UpdateOutcomeKind::Unreachable},
      {"/malformed", UpdateOutcomeKind::Malformed},
      {"/at-cap", UpdateOutcomeKind::NewerVersion},
      {"/oversized", UpdateOutcomeKind::Malformed},
      {"/oversized-stream", UpdateOutcomeKind::Malformed},
      {"/cut", UpdateOutcomeKind::ConnectionLost},
      {"/moved", UpdateOutcomeKind::NewerVersion},
      {"/to-file", UpdateOutcomeKind::Unreachable},  // a redirect away from http and https is not followed
  };
  for (const auto& c : cases) {
    const app::UpdateOutcome outcome = Check(server.Url(c.path)).Run({});
    EXPECT_EQ(outcome.kind, c.kind) << c.path << ": " << outcome.detail;
  }
  const app::UpdateOutcome newer = Check(server.Url("/newer")).Run({});
  EXPECT_EQ(newer.version.Text(), "1.23.100.0");
  EXPECT_EQ(newer.address, kDownloads);
  EXPECT_EQ(Check(server.Url("/same")).Run({}).version.Text(), "1.23.86.163");
}

TEST(UpdateCheckThreads, NoServerOrNoAnswer) {
  const auto unreachable =
      Check("http://127.0.0.1:" + std::to_string(testsupport::ClosedLoopbackPort()) + "/v").Run({});
  EXPECT_EQ(unreachable.kind, UpdateOutcomeKind::Unreachable) << unreachable.detail;

  // A server that takes the request and never answers: the total time-out ends the check.
  LoopbackHttpServer server(Site);
  app::UpdateCheck silent = Check(server.Url("/silent"));
  silent.Settings().totalTimeout = std::chrono::milliseconds(200);
  const auto timedOut = silent.Run({});
  EXPECT_EQ(timedOut.kind, UpdateOutcomeKind::TimedOut) << timedOut.detail;

  // A server whose connection never completes: the connect time-out ends it.
  testsupport::FullListener full;
  app::UpdateCheck connecting = Check("http://127.0.0.1:" + std::to_string(full.Port()) + "/v");
  connecting.Settings().connectTimeout = std::chrono::milliseconds(200);
  connecting.Settings().totalTimeout = std::chrono::milliseconds(60000);
  const auto connectTimedOut = connecting.Run({});
  EXPECT_EQ(connectTimedOut.kind, UpdateOutcomeKind::TimedOut) << connectTimedOut.detail;
}

// The user name and password go to a server that asks for them, and only then.
TEST(UpdateCheckThreads, CredentialsForTheWebServer) {
  LoopbackHttpServer server(Site);
  EXPECT_EQ(WithCredentials(Check(server.Url("/login")), kUser, "wrong").Run({}).kind, UpdateOutcomeKind::Refused);
  EXPECT_EQ(WithCredentials(Check(server.Url("/login")), kUser, kPassword).Run({}).kind,
            UpdateOutcomeKind::NewerVersion);
  EXPECT_EQ(WithCredentials(Check(server.Url("/newer")), kUser, kPassword).Run({}).kind,
            UpdateOutcomeKind::NewerVersion);
  const auto requests = server.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().target, "/newer");
  EXPECT_EQ(requests.back().Header("authorization"), "");  // not asked, not sent
}

TEST(UpdateCheckThreads, ProxyThatAsksForCredentials) {
  LoopbackHttpServer proxy(AskingProxy);
  // Nothing listens at the address itself: only the proxy can answer.
  const std::string address = "http://localhost:" + std::to_string(testsupport::ClosedLoopbackPort()) + "/v.txt";
  EXPECT_EQ(ThroughProxy(address, proxy.Port()).Run({}).kind, UpdateOutcomeKind::ProxyCredentials);
  EXPECT_EQ(WithCredentials(ThroughProxy(address, proxy.Port()), kUser, "wrong").Run({}).kind,
            UpdateOutcomeKind::ProxyCredentials);
  const auto passed = WithCredentials(ThroughProxy(address, proxy.Port()), kUser, kPassword).Run({});
  EXPECT_EQ(passed.kind, UpdateOutcomeKind::NewerVersion) << passed.detail;
  ASSERT_FALSE(proxy.Requests().empty());
  EXPECT_EQ(proxy.Requests().back().target, address);

  // https goes through a tunnel the proxy opens only for the credentials.
  const auto tunnel = ThroughProxy("https://localhost:1/v.txt", proxy.Port()).Run({});
  EXPECT_EQ(tunnel.kind, UpdateOutcomeKind::ProxyCredentials) << tunnel.detail;
  EXPECT_EQ(proxy.Requests().back().method, "CONNECT");

  // An address on the bypass list does not go through the proxy.
  const size_t asked = proxy.Requests().size();
  EXPECT_EQ(
      WithCredentials(ThroughProxy(address, proxy.Port(), "127.0.0.1; localhost;"), kUser, kPassword).Run({}).kind,
      UpdateOutcomeKind::Unreachable);
  EXPECT_EQ(proxy.Requests().size(), asked);
}

// A direct connection ignores the proxy variables of the environment; the preconfigured
// settings are those variables.
TEST(UpdateCheckThreads, DirectIgnoresTheEnvironmentsProxy) {
  LoopbackHttpServer server(Site);
  LoopbackHttpServer proxy([](const HttpRequest&) { return File("9.0.0.0"); });
  const std::string proxyAddress = "http://127.0.0.1:" + std::to_string(proxy.Port());
  const ScopedEnv httpProxy("http_proxy", proxyAddress.c_str());
  const ScopedEnv noProxy("no_proxy", nullptr);
  const ScopedEnv noProxyUpper("NO_PROXY", nullptr);

  const auto direct = Check(server.Url("/same"), ProxyAccessType::Direct).Run({});
  EXPECT_EQ(direct.kind, UpdateOutcomeKind::NoUpdate) << direct.detail;
  EXPECT_TRUE(proxy.Requests().empty());

  const auto preconfigured = Check(server.Url("/same"), ProxyAccessType::Preconfig).Run({});
  EXPECT_EQ(preconfigured.kind, UpdateOutcomeKind::NewerVersion) << preconfigured.detail;
  EXPECT_EQ(preconfigured.version.Text(), "9.0.0.0");
  EXPECT_EQ(proxy.Requests().size(), 1u);
}

TEST(UpdateCheckThreads, CertificatesAreVerified) {
  testsupport::TempDir dir;
  const auto identity = testsupport::MakeSelfSignedIdentity(dir.path());
  std::filesystem::create_directory(dir.path() / "other");
  const auto otherName = testsupport::MakeSelfSignedIdentity(dir.path() / "other", "DNS:updates.example.org");
  ASSERT_TRUE(identity && otherName) << "the openssl command made no certificate";
  LoopbackHttpServer server(Site, identity);
  ASSERT_TRUE(server.Listening());

  // Signed by nobody the system trusts.
  const auto refused = Check(server.Url("/newer")).Run({});
  EXPECT_EQ(refused.kind, UpdateOutcomeKind::Certificate) << refused.detail;
  EXPECT_TRUE(server.Requests().empty());

  // Trusted, the same server answers; by either of its names.
  for (const char* host : {"localhost", "127.0.0.1"}) {
    app::UpdateCheck trusted = Check(server.Url("/newer", host));
    trusted.Settings().caFile = identity->certFile.string();
    const auto outcome = trusted.Run({});
    EXPECT_EQ(outcome.kind, UpdateOutcomeKind::NewerVersion) << host << ": " << outcome.detail;
  }

  // A trusted certificate made out to another name is refused too.
  LoopbackHttpServer impostor(Site, otherName);
  app::UpdateCheck misnamed = Check(impostor.Url("/newer", "localhost"));
  misnamed.Settings().caFile = otherName->certFile.string();
  const auto outcome = misnamed.Run({});
  EXPECT_EQ(outcome.kind, UpdateOutcomeKind::Certificate) << outcome.detail;
  EXPECT_TRUE(impostor.Requests().empty());
}

// A stop request ends a transfer that is waiting on the server, at once.
TEST(UpdateCheckThreads, StopAbortsTheTransfer) {
  LoopbackHttpServer server(Site);
  app::UpdateCheck check = Check(server.Url("/silent"));
  check.Settings().totalTimeout = std::chrono::milliseconds(120000);
  std::stop_source stop;
  auto pending = std::async(std::launch::async, [&] { return check.Run(stop.get_token()); });
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !server.Requests().empty(); }, "the request to arrive"));
  stop.request_stop();
  ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(pending.get().kind, UpdateOutcomeKind::Aborted);
}

TEST(UpdateCheckThreads, NoAddressIsToldBeforeAnyConnection) {
  for (const char* address : {"", "updates.lan/v.txt", "ftp://updates.lan/v.txt", "file:///etc/passwd"}) {
    const app::UpdateCheck check = Check(address);
    EXPECT_FALSE(check.HasAddress()) << address;
    EXPECT_EQ(check.Run({}).kind, UpdateOutcomeKind::NoAddress) << address;
  }
}

class UpdateCheckLogThreads : public apptest::LogFixture {};

// A failed check is logged with its reason, never with the password.
TEST_F(UpdateCheckLogThreads, LogsTheReasonWithoutThePassword) {
  LoopbackHttpServer server(Site);
  EXPECT_EQ(WithCredentials(Check(server.Url("/login")), kUser, kPassword).Run({}).kind,
            UpdateOutcomeKind::NewerVersion);
  EXPECT_EQ(WithCredentials(Check(server.Url("/missing")), kUser, kPassword).Run({}).kind,
            UpdateOutcomeKind::FileMissing);
  const std::string log = LogText();
  EXPECT_NE(log.find("Live Update,no information file,HTTP status 404"), std::string::npos) << log;
  EXPECT_EQ(log.find(kPassword), std::string::npos) << log;
}

TEST(NoProxyListTest, ByPassListAsCurlTakesIt) {
  struct Case {
    const char* byPass;
    const char* list;
  } cases[] = {
      {"127.0.0.1;", "127.0.0.1"},
      {"", ""},
      {";;", ""},
      {" intranet.lan ; 10.0.0.1;localhost", "intranet.lan,10.0.0.1,localhost"},
      {"*.corp.lan;updates", ".corp.lan,updates"},
  };
  for (const auto& c : cases) EXPECT_EQ(app::NoProxyList(c.byPass), c.list) << c.byPass;
}

}  // namespace
