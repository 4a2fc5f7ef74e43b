#include <memory>
#include <optional>
#include <string>

#include "LabFixture.h"
#include "base/LastError.h"
#include "platform/NetConnections.h"
#include "winsec/AdminOnMachine.h"

namespace {

using nlohmann::json;

class AdminOnMachineTest : public winsectest::LabFixture {
 protected:
  // The local computer ADMIN-WS (Windows 8.1) last saw `user` of CORP log on. `localDomain`
  // is the domain the local computer belongs to.
  void LoadFor(const std::string& user, const std::string& localDomain = "CORP") {
    const std::string winlogon =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\r\n"
        "\"CurrentVersion\"=\"6.3\"\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon]\r\n" +
        (user.empty() ? std::string() : "\"DefaultUserName\"=\"" + user + "\"\r\n\"DefaultDomainName\"=\"CORP\"\r\n");
    const auto group = [](uint32_t rid, std::vector<std::string> groups = {}) {
      return json{{"rid", rid}, {"kind", "group"}, {"groups", groups}};
    };
    const auto account = [](uint32_t rid, std::vector<std::string> groups) {
      return json{{"rid", rid}, {"groups", groups}};
    };
    json accounts = {
        {"Administrator", account(500, {})},
        {"Domain Admins", group(512)},
        {"Domain Users", group(513)},
        {"IT Staff", group(1200, {"Domain Admins"})},
        {"Helpdesk", group(1201, {"Helpdesk Leads"})},
        {"Helpdesk Leads", group(1202, {"Helpdesk"})},  // a circle without administrators
        {"boss", account(1101, {"Domain Admins"})},
        {"tech", account(1102, {"Domain Users", "IT Staff", "Zebra"})},
        {"clerk", account(1103, {"Domain Users", "Helpdesk"})},
        {"Zebra", group(1203)},
    };
    Load({{"local", {{"computer", "ADMIN-WS"}, {"domain", localDomain}, {"user", user.empty() ? "auditor" : user}}},
          {"domains",
           {{"CORP", {{"sid", "S-1-5-21-11-22-33"}, {"dc", "DC01"}, {"accounts", accounts}}},
            {"WORKGROUP", json::object()}}},
          {"machines", json::array({
                           {{"name", "ADMIN-WS"}, {"domain", localDomain}, {"registry", {{"files", {"local.reg"}}}}},
                           {{"name", "DC01"}, {"domain", "CORP"}},
                           {{"name", "PC01"}, {"domain", "CORP"}},
                           {{"name", "OUTSIDER"}, {"domain", "CORP"}, {"domain_member", false}},
                           {{"name", "LONER"}, {"domain", "WORKGROUP"}},
                           {{"name", "BROKEN"}, {"domain", "CORP"}, {"faults", {{"lsa", 5}}}},
                       })}},
         {{"local.reg", winlogon}});
  }
};

TEST_F(AdminOnMachineTest, AdministratorsOfDomainMachines) {
  struct Case {
    const char* user;
    const char* machine;
    bool admin;
  };
  const Case cases[] = {
      {"Administrator", "PC01", true},  // the account itself (500)
      {"boss", "PC01", true},           // a member of Domain Admins
      {"boss", "\\\\PC01", true},
      {"boss", "", true},               // the local computer
      {"tech", "PC01", true},           // through IT Staff; another group follows in sorted order
      {"clerk", "PC01", false},         // its groups go round in a circle
      {"boss", "OUTSIDER", false},      // not a domain member
      {"boss", "LONER", false},         // a workgroup machine
      {"boss", "BROKEN", false},        // its security authority refuses
      {"boss", "GHOST", false},
      {"nobody", "PC01", false},        // unknown to the domain controller
      {"", "PC01", false},              // the local computer has no last user
  };
  for (const Case& c : cases) {
    LoadFor(c.user);
    EXPECT_EQ(winsec::IsAdminOnMachine(net(), c.machine), c.admin) << c.user << " on " << c.machine;
  }
}

TEST_F(AdminOnMachineTest, NoAdministratorWithoutADomainController) {
  LoadFor("boss", "WORKGROUP");
  EXPECT_FALSE(winsec::IsAdminOnMachine(net(), "PC01"));
  EXPECT_EQ(base::LastErrorCode(), platform::kErrorNoSuchDomain);
}

// Connections that log on to every machine as `account`, as the smb backend's do.
class LoggingOnAs : public platform::NetConnections {
 public:
  LoggingOnAs(std::shared_ptr<platform::NetConnections> inner, std::string account)
      : inner_(std::move(inner)), account_(std::move(account)) {}
  platform::WinError AddConnection(std::string_view remoteName, const std::optional<std::string>& user,
                                   const std::optional<std::string>& password, uint32_t flags,
                                   platform::CallTimeout timeout) override {
    return inner_->AddConnection(remoteName, user, password, flags, timeout);
  }
  platform::WinError CancelConnection(std::string_view name, bool force) override {
    return inner_->CancelConnection(name, force);
  }
  platform::WinError ShareExists(std::string_view uncPath, platform::CallTimeout timeout) override {
    return inner_->ShareExists(uncPath, timeout);
  }
  bool LogonAccount(std::string_view, std::string& account) const override {
    account = account_;
    return true;
  }

 private:
  std::shared_ptr<platform::NetConnections> inner_;
  std::string account_;
};

// Where the connection logs on with an account of its own, that account's rights are
// asked, on the machine itself: not the local computer's last user's (here there is none),
// and without the domain controller the local computer would name.
TEST_F(AdminOnMachineTest, TheAccountAConnectionLogsOnWithIsTheOneAsked) {
  struct Case {
    const char* account;
    const char* machine;
    bool admin;
  };
  const Case cases[] = {
      {"CORP\\Administrator", "PC01", true},
      {"CORP\\boss", "PC01", true},
      {"boss", "\\\\PC01", true},
      {"CORP\\tech", "PC01", true},     // through IT Staff
      {"CORP\\clerk", "PC01", false},   // its groups go round in a circle
      {"CORP\\nobody", "PC01", false},
      {"CORP\\boss", "GHOST", false},
      {"", "PC01", false},               // an anonymous session
  };
  LoadFor("", "WORKGROUP");
  for (const Case& c : cases) {
    platform::Network network = net();
    network.connections = std::make_shared<LoggingOnAs>(network.connections, c.account);
    base::StoreLastError(0, "");
    EXPECT_EQ(winsec::IsAdminOnMachine(network, c.machine), c.admin) << c.account << " on " << c.machine;
    if (std::string(c.account).empty()) {
      EXPECT_EQ(base::LastErrorText(), winsec::kAnonymousLogon);
    }
  }
}

}  // namespace
