#include <gtest/gtest.h>

#include "platform/lab/LabError.h"
#include "platform/lab/LabJsonReader.h"
#include "support/TestSupport.h"

namespace {

using platform::lab::LabError;
using platform::lab::LabModel;
using platform::lab::ParseLabJson;

LabModel Parse(const std::string& json, const std::filesystem::path& dir = std::filesystem::temp_directory_path()) {
  return ParseLabJson(json, "lab.json", dir);
}

struct Refusal {
  const char* json;
  const char* key;
  const char* reason;  // a part of the reason
};

TEST(LabJsonReader, RefusesABrokenLabNamingFileKeyAndFault) {
  const Refusal cases[] = {
      {R"([])", "", "must be an object"},
      {R"({"machines": [ {"name": "PC1", "domain": "D",} ]})", "", "not valid JSON"},
      {R"({"latency_ms": -1})", "latency_ms", "0 or more"},
      {R"({"machines": [{"domain": "CORP"}]})", "machines[0].name", "is required"},
      {R"({"machines": [{"name": "PC1"}]})", "machines[0].domain", "is required"},
      {R"({"machines": [{"name": "\\\\PC1", "domain": "D"}]})", "machines[0].name", "plain name"},
      {R"({"machines": [{"name": "PC1", "domain": "D", "ip": "10.0.0.256"}]})", "machines[0].ip",
       "not an IPv4 address"},
      {R"({"machines": [{"name": "PC1", "domain": "D", "ping": "yes"}]})", "machines[0].ping",
       "must be true, false or an object"},
      {R"({"machines": [{"name": "PC1", "domain": "D", "registry": {"access": "maybe"}}]})",
       "machines[0].registry.access", R"("maybe" is not one of "ok", "denied" or "unreachable")"},
      {R"({"machines": [{"name": "PC1", "domain": "D", "registry": {"files": ["PC1/HKLM.reg"]}}]})",
       "machines[0].registry.files[0]", R"("PC1/HKLM.reg" does not exist in the lab folder)"},
      {R"({"machines": [{"name": "PC1", "domain": "D", "registry": {"hives": {"HKEY_CURRENT_USER\\X": "h"}}}]})",
       "machines[0].registry.hives.HKEY_CURRENT_USER\\X", "must lie below HKEY_LOCAL_MACHINE or HKEY_USERS"},
      {R"({"machines": [{"name": "PC1", "domain": "D", "services": {"Spooler": "paused"}}]})",
       "machines[0].services.Spooler", "is not one of"},
      {R"({"machines": [{"name": "PC1", "domain": "D", "time": {"utc": "2026-02-30T09:00:00"}}]})",
       "machines[0].time.utc", "not a UTC time"},
      {R"({"machines": [{"name": "PC1", "domain": "D", "faults": {"ping": "often"}}]})", "machines[0].faults.ping",
       "whole number (a Windows error code) or \"raise\""},
      {R"({"machines": [{"name": "PC1", "domain": "D", "domain_member": true}]})", "machines[0].domain_member",
       "has no \"sid\""},
      {R"({"machines": [{"name": "PC1", "domain": "D"}, {"name": "pc1", "domain": "D"}]})", "machines[1].name",
       "already the name of a machine (machines[0])"},
      {R"({"machines": [{"generate": 2, "name": "WS", "machine": {"domain": "D"}}]})", "machines[0].name",
       "needs a {0000}"},
      {R"({"machines": [{"generate": 3, "name": "WS{0}", "ip_from": "255.255.255.254", "machine": {"domain": "D"}}]})",
       "machines[0].ip_from", "run past 255.255.255.255"},
      {R"({"machines": [{"generate": 2, "name": "WS{0}"}]})", "machines[0].machine", "is required"},
      {R"({"domains": {"CORP": {"sid": "S-1-five"}}})", "domains.CORP.sid", "is not a SID"},
      {R"({"domains": {"CORP": {"provider": "Novell"}}})", "domains.CORP.provider",
       "\"Novell\" is not one of the lab's providers"},
      {R"({"domains": {"CORP": {"accounts": {"bob": {"rid": 1000}}}}})", "domains.CORP.accounts",
       "accounts need the domain's \"sid\""},
      {R"({"domains": {"CORP": {"sid": "S-1-5-21-1-2-3", "accounts": {"bob": {"rid": 1000, "kind": "robot"}}}}})",
       "domains.CORP.accounts.bob.kind", "is not one of"},
      {R"({"providers": [{"name": "A"}, {"name": "a"}]})", "providers[1].name", "listed twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      Parse(c.json);
      ADD_FAILURE() << "accepted";
    } catch (const LabError& e) {
      EXPECT_EQ(e.file(), "lab.json");
      EXPECT_EQ(e.key(), c.key);
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
      const std::string expected = std::string("lab.json: ") + (*c.key ? std::string(c.key) + ": " : "");
      EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
    }
  }
}

TEST(LabJsonReader, MissingKeysTakeTheirDefaults) {
  const LabModel model = Parse(R"({"machines": [{"name": "PC1", "domain": "HOME"}]})");
  EXPECT_EQ(model.local.computer, "ADMIN-WS");
  EXPECT_EQ(model.local.domain, "");
  EXPECT_EQ(model.local.user, "auditor");
  EXPECT_EQ(model.latencyMs, 0u);
  ASSERT_EQ(model.providers.size(), 1u);
  EXPECT_EQ(model.providers[0].name, "Microsoft Windows Network");
  ASSERT_EQ(model.domains.size(), 1u);  // named by the machine only
  EXPECT_EQ(model.domains[0].name, "HOME");
  EXPECT_EQ(model.domains[0].provider, "Microsoft Windows Network");
  const auto& traits = *model.machines.at(0).traits;
  EXPECT_FALSE(traits.ping.reply);
  EXPECT_EQ(traits.ping.status, 11010u);
  EXPECT_EQ(traits.access, platform::lab::RegistryAccess::kOk);
  EXPECT_FALSE(traits.credential);
  EXPECT_FALSE(traits.wmi);
  EXPECT_FALSE(model.machines[0].ip);
}

TEST(LabJsonReader, GeneratorNumbersMachinesWithConsecutiveAddressesAndOneSharedDescription) {
  const LabModel model = Parse(R"({"machines": [
      {"generate": 3, "name": "WS{000}-X", "ip_from": "10.1.0.255", "machine": {"domain": "D", "ping": true}},
      {"generate": 1, "name": "SOLO", "machine": {"domain": "D"}}]})");
  ASSERT_EQ(model.machines.size(), 4u);
  const char* names[] = {"WS001-X", "WS002-X", "WS003-X", "SOLO"};
  const char* ips[] = {"10.1.0.255", "10.1.1.0", "10.1.1.1"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(model.machines[i].name, names[i]);
    EXPECT_EQ(platform::InetNtoa(*model.machines[i].ip), ips[i]);
    EXPECT_EQ(model.machines[i].traits, model.machines[0].traits);
  }
  EXPECT_EQ(model.machines[3].name, "SOLO");
  EXPECT_TRUE(model.machines[0].traits->ping.reply);
}

TEST(LabJsonReader, UnknownKeysAreIgnoredAndListed) {
  const LabModel model = Parse(R"({"version": 2, "machines": [
      {"name": "PC1", "domain": "D", "colour": "red", "faults": {"teleport": 5, "ping": 11050}}]})");
  EXPECT_EQ(model.warnings,
            (std::vector<std::string>{"version: unknown key, ignored", "machines[0].colour: unknown key, ignored",
                                      "machines[0].faults.teleport: unknown call, ignored"}));
  EXPECT_EQ(model.machines[0].traits->faults[static_cast<size_t>(platform::lab::LabCall::kPing)], 11050u);
}

TEST(LabJsonReader, PingTakesEveryWrittenForm) {
  struct Case {
    const char* ping;
    bool reply;
    uint32_t rtt;
    uint32_t status;
  } cases[] = {
      {"true", true, 1, 11010},
      {"false", false, 0, 11010},
      {R"({"reply": true, "rtt_ms": 0})", true, 0, 11010},
      {R"({"rtt_ms": 7})", true, 7, 11010},
      {R"({"status": 11003})", false, 0, 11003},
      {R"({"reply": false})", false, 0, 11010},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ping);
    const LabModel model =
        Parse(std::string(R"({"machines": [{"name": "A", "domain": "D", "ping": )") + c.ping + "}]}");
    const auto& ping = model.machines[0].traits->ping;
    EXPECT_EQ(ping.reply, c.reply);
    EXPECT_EQ(ping.rttMs, c.rtt);
    EXPECT_EQ(ping.status, c.status);
  }
}

TEST(LabJsonReader, MissingOrUnreadableLabFolderIsRefused) {
  testsupport::TempDir dir;
  EXPECT_THROW(platform::lab::ReadLabJson(dir / "nowhere"), LabError);
  try {
    platform::lab::ReadLabJson(dir.path());
    ADD_FAILURE();
  } catch (const LabError& e) {
    EXPECT_EQ(e.file(), (dir / "lab.json").string());
  }
}

}  // namespace
