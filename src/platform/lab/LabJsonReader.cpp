#include "platform/lab/LabJsonReader.h"

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "platform/InputFile.h"
#include "platform/NetEnum.h"
#include "platform/Registry.h"
#include "platform/hive/HiveRegistry.h"
#include "platform/lab/LabError.h"

namespace platform::lab {
namespace {

using Json = nlohmann::json;

constexpr uint32_t kMaxLatencyMs = 3'600'000;
constexpr uint32_t kMaxGenerated = 1'000'000;

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Join(std::initializer_list<const char*> words) {
  std::string text;
  size_t i = 0;
  for (const char* word : words) {
    if (i > 0) text += (i + 1 == words.size()) ? " or " : ", ";
    text += Quote(word);
    ++i;
  }
  return text;
}

// Walks the JSON document, naming each value by its key path for the messages.
class Checker {
 public:
  Checker(std::string file, std::filesystem::path labDir, std::vector<std::string>& warnings)
      : file_(std::move(file)), labDir_(std::move(labDir)), warnings_(warnings) {}

  [[noreturn]] void Fail(const std::string& key, const std::string& reason) const {
    throw LabError(file_, key, reason);
  }

  void KnownKeys(const Json& object, const std::string& key, std::initializer_list<const char*> known) {
    for (const auto& [name, value] : object.items()) {
      bool found = false;
      for (const char* k : known) found = found || name == k;
      if (!found) warnings_.push_back(Path(key, name) + ": unknown key, ignored");
    }
  }

  static std::string Path(const std::string& parent, const std::string& child) {
    return parent.empty() ? child : parent + "." + child;
  }
  static std::string Index(const std::string& parent, size_t i) { return parent + "[" + std::to_string(i) + "]"; }

  const Json& Object(const Json& value, const std::string& key) const {
    if (!value.is_object()) Fail(key, "must be an object");
    return value;
  }
  const Json& Array(const Json& value, const std::string& key) const {
    if (!value.is_array()) Fail(key, "must be a list");
    return value;
  }
  std::string Text(const Json& value, const std::string& key) const {
    if (!value.is_string()) Fail(key, "must be a text");
    return value.get<std::string>();
  }
  std::string Name(const Json& value, const std::string& key) const {
    std::string name = Text(value, key);
    if (name.empty()) Fail(key, "must not be empty");
    if (name.find_first_of("\\/") != std::string::npos) Fail(key, Quote(name) + " must be a plain name, without \\ or /");
    return name;
  }
  bool Bool(const Json& value, const std::string& key) const {
    if (!value.is_boolean()) Fail(key, "must be true or false");
    return value.get<bool>();
  }
  uint32_t Unsigned(const Json& value, const std::string& key, uint32_t max = std::numeric_limits<uint32_t>::max()) const {
    if (!value.is_number_integer() || (!value.is_number_unsigned() && value.get<int64_t>() < 0))
      Fail(key, "must be a whole number of 0 or more");
    const uint64_t number = value.get<uint64_t>();
    if (number > max) Fail(key, "must be at most " + std::to_string(max));
    return static_cast<uint32_t>(number);
  }
  int32_t Signed(const Json& value, const std::string& key, int32_t min, int32_t max) const {
    if (!value.is_number_integer()) Fail(key, "must be a whole number");
    const int64_t number = value.get<int64_t>();
    if (number < min || number > max)
      Fail(key, "must lie between " + std::to_string(min) + " and " + std::to_string(max));
    return static_cast<int32_t>(number);
  }
  static const Json* Find(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
  }
  const Json& Required(const Json& object, const std::string& key, const char* name) const {
    const Json* value = Find(object, name);
    if (value == nullptr) Fail(Path(key, name), "is required");
    return *value;
  }

  const std::string& file() const { return file_; }
  const std::filesystem::path& labDir() const { return labDir_; }
  std::vector<std::string>& warnings() { return warnings_; }

 private:
  std::string file_;
  std::filesystem::path labDir_;
  std::vector<std::string>& warnings_;
};

class LabParser {
 public:
  LabParser(Checker& check, LabModel& model) : c_(check), model_(model) {}

  void Parse(const Json& root) {
    c_.Object(root, "");
    c_.KnownKeys(root, "", {"name", "local", "latency_ms", "providers", "domains", "machines"});
    if (const Json* v = Checker::Find(root, "name")) model_.name = c_.Text(*v, "name");
    if (const Json* v = Checker::Find(root, "local")) ParseLocal(*v);
    if (const Json* v = Checker::Find(root, "latency_ms")) model_.latencyMs = c_.Unsigned(*v, "latency_ms", kMaxLatencyMs);
    if (const Json* v = Checker::Find(root, "providers")) {
      ParseProviders(*v);
    } else {
      model_.providers.push_back({kMicrosoftWindowsNetwork, 0, {}});
    }
    if (const Json* v = Checker::Find(root, "domains")) ParseDomains(*v);
    if (const Json* v = Checker::Find(root, "machines")) ParseMachines(*v);
    AddImpliedDomains();
    CheckDomainMembers();
  }

 private:
  void ParseLocal(const Json& local) {
    c_.Object(local, "local");
    c_.KnownKeys(local, "local", {"computer", "domain", "user"});
    if (const Json* v = Checker::Find(local, "computer")) model_.local.computer = c_.Name(*v, "local.computer");
    if (const Json* v = Checker::Find(local, "domain")) {
      model_.local.domain = c_.Text(*v, "local.domain");
      if (!model_.local.domain.empty()) model_.local.domain = c_.Name(*v, "local.domain");
    }
    if (const Json* v = Checker::Find(local, "user")) model_.local.user = c_.Name(*v, "local.user");
  }

  void ParseProviders(const Json& providers) {
    c_.Array(providers, "providers");
    for (size_t i = 0; i < providers.size(); ++i) {
      const std::string key = Checker::Index("providers", i);
      const Json& p = c_.Object(providers[i], key);
      c_.KnownKeys(p, key, {"name", "error", "error_text"});
      ProviderDef def;
      def.name = c_.Text(c_.Required(p, key, "name"), key + ".name");
      if (def.name.empty()) c_.Fail(key + ".name", "must not be empty");
      if (FindProvider(def.name) != nullptr) c_.Fail(key + ".name", Quote(def.name) + " is listed twice");
      if (const Json* v = Checker::Find(p, "error")) def.error = c_.Unsigned(*v, key + ".error");
      if (const Json* v = Checker::Find(p, "error_text")) def.errorText = c_.Text(*v, key + ".error_text");
      model_.providers.push_back(std::move(def));
    }
  }

  const ProviderDef* FindProvider(std::string_view name) const {
    for (const auto& p : model_.providers) {
      if (SameName(p.name, name)) return &p;
    }
    return nullptr;
  }

  std::string ProviderFor(const Json& value, const std::string& key) const {
    const std::string name = c_.Text(value, key);
    const ProviderDef* provider = FindProvider(name);
    if (provider == nullptr) c_.Fail(key, Quote(name) + " is not one of the lab's providers");
    return provider->name;
  }

  std::string FirstProvider() const { return model_.providers.empty() ? std::string() : model_.providers.front().name; }

  void ParseDomains(const Json& domains) {
    c_.Object(domains, "domains");
    for (const auto& [name, value] : domains.items()) {
      const std::string key = Checker::Path("domains", name);
      if (name.empty() || name.find_first_of("\\/") != std::string::npos)
        c_.Fail(key, "a domain name must be a plain name, without \\ or /");
      for (const auto& d : model_.domains) {
        if (SameName(d.name, name)) c_.Fail(key, Quote(name) + " is listed twice (as " + Quote(d.name) + ")");
      }
      const Json& d = c_.Object(value, key);
      c_.KnownKeys(d, key, {"provider", "sid", "dc", "accounts"});
      DomainDef def;
      def.name = name;
      def.provider = FirstProvider();
      if (const Json* v = Checker::Find(d, "provider")) def.provider = ProviderFor(*v, key + ".provider");
      if (const Json* v = Checker::Find(d, "sid")) {
        const std::string text = c_.Text(*v, key + ".sid");
        def.sid = ParseSidText(text);
        if (!def.sid) c_.Fail(key + ".sid", Quote(text) + " is not a SID such as S-1-5-21-1004336348-1177238915-682003330");
      }
      if (const Json* v = Checker::Find(d, "dc")) def.dc = c_.Name(*v, key + ".dc");
      if (const Json* v = Checker::Find(d, "accounts")) ParseAccounts(*v, key + ".accounts", def);
      model_.domains.push_back(std::move(def));
    }
  }

  void ParseAccounts(const Json& accounts, const std::string& key, DomainDef& domain) {
    c_.Object(accounts, key);
    if (!accounts.empty() && !domain.sid) c_.Fail(key, "accounts need the domain's \"sid\"");
    for (const auto& [name, value] : accounts.items()) {
      const std::string akey = Checker::Path(key, name);
      if (name.empty() || name.find('\\') != std::string::npos) c_.Fail(akey, "an account name must be a plain name");
      for (const auto& a : domain.accounts) {
        if (SameName(a.name, name)) c_.Fail(akey, Quote(name) + " is listed twice");
      }
      const Json& a = c_.Object(value, akey);
      c_.KnownKeys(a, akey, {"rid", "kind", "groups"});
      AccountDef def;
      def.name = name;
      def.rid = c_.Unsigned(c_.Required(a, akey, "rid"), akey + ".rid");
      if (const Json* v = Checker::Find(a, "kind")) def.kind = ParseKind(*v, akey + ".kind");
      if (const Json* v = Checker::Find(a, "groups")) {
        c_.Array(*v, akey + ".groups");
        for (size_t i = 0; i < v->size(); ++i) def.groups.push_back(c_.Name((*v)[i], Checker::Index(akey + ".groups", i)));
      }
      for (const auto& other : domain.accounts) {
        if (other.rid == def.rid) c_.Fail(akey + ".rid", std::to_string(def.rid) + " is also the rid of " + Quote(other.name));
      }
      domain.accounts.push_back(std::move(def));
    }
  }

  AccountKind ParseKind(const Json& value, const std::string& key) const {
    static const std::map<std::string, AccountKind> kKinds = {
        {"user", AccountKind::kUser},         {"group", AccountKind::kGroup},     {"alias", AccountKind::kAlias},
        {"well-known", AccountKind::kWellKnown}, {"deleted", AccountKind::kDeleted}, {"invalid", AccountKind::kInvalid},
        {"unknown", AccountKind::kUnknown},   {"computer", AccountKind::kComputer}};
    const std::string text = c_.Text(value, key);
    const auto it = kKinds.find(text);
    if (it == kKinds.end())
      c_.Fail(key, Quote(text) + " is not one of " + Join({"user", "group", "alias", "well-known", "deleted", "invalid",
                                                           "unknown", "computer"}));
    return it->second;
  }

  void ParseMachines(const Json& machines) {
    c_.Array(machines, "machines");
    for (size_t i = 0; i < machines.size(); ++i) {
      const std::string key = Checker::Index("machines", i);
      const Json& m = c_.Object(machines[i], key);
      if (Checker::Find(m, "generate") != nullptr) {
        ParseGenerator(m, key);
      } else {
        ParseMachine(m, key);
      }
    }
  }

  void ParseMachine(const Json& m, const std::string& key) {
    c_.KnownKeys(m, key, {"name", "ip", "domain", "provider", "description", "hidden", "ping", "registry", "services",
                          "shares", "credential", "domain_member", "time", "transports", "wmi", "latency_ms",
                          "faults"});
    MachineDef def;
    def.name = c_.Name(c_.Required(m, key, "name"), key + ".name");
    if (const Json* v = Checker::Find(m, "ip")) def.ip = ParseIp(*v, key + ".ip");
    def.traits = ParseTraits(m, key);
    AddMachine(std::move(def), key);
  }

  void ParseGenerator(const Json& g, const std::string& key) {
    c_.KnownKeys(g, key, {"generate", "name", "ip_from", "machine"});
    const uint32_t count = c_.Unsigned(g["generate"], key + ".generate", kMaxGenerated);
    if (count == 0) c_.Fail(key + ".generate", "must be at least 1");
    const std::string pattern = c_.Name(c_.Required(g, key, "name"), key + ".name");
    const size_t open = pattern.find('{');
    const size_t close = open == std::string::npos ? std::string::npos : pattern.find('}', open);
    size_t width = 0;
    if (close != std::string::npos) {
      width = close - open - 1;
      if (width == 0 || pattern.find_first_not_of('0', open + 1) != close)
        c_.Fail(key + ".name", Quote(pattern) + ": the number is written {0000}, one 0 per digit");
    } else if (count > 1) {
      c_.Fail(key + ".name", Quote(pattern) + " needs a {0000} where the machine's number goes");
    }
    std::optional<Ipv4Address> ipFrom;
    if (const Json* v = Checker::Find(g, "ip_from")) {
      ipFrom = ParseIp(*v, key + ".ip_from");
      if (uint64_t{ipFrom->value} + count - 1 > 0xFFFFFFFFull)
        c_.Fail(key + ".ip_from", "the " + std::to_string(count) + " addresses from " + InetNtoa(*ipFrom) +
                                      " run past 255.255.255.255");
    }
    const std::string mkey = key + ".machine";
    const Json& m = c_.Object(c_.Required(g, key, "machine"), mkey);
    c_.KnownKeys(m, mkey, {"domain", "provider", "description", "hidden", "ping", "registry", "services", "shares",
                           "credential", "domain_member", "time", "transports", "wmi", "latency_ms", "faults"});
    const auto traits = ParseTraits(m, mkey);
    model_.machines.reserve(model_.machines.size() + count);
    for (uint32_t n = 1; n <= count; ++n) {
      MachineDef def;
      if (close == std::string::npos) {
        def.name = pattern;
      } else {
        std::string number = std::to_string(n);
        if (number.size() < width) number.insert(0, width - number.size(), '0');
        def.name = pattern.substr(0, open) + number + pattern.substr(close + 1);
      }
      if (ipFrom) def.ip = Ipv4Address{ipFrom->value + (n - 1)};
      def.traits = traits;
      AddMachine(std::move(def), key);
    }
  }

  void AddMachine(MachineDef def, const std::string& key) {
    const auto [it, inserted] = names_.emplace(UpperName(def.name), key);
    if (!inserted)
      c_.Fail(key + ".name", Quote(def.name) + " is already the name of a machine (" + it->second + ")");
    model_.machines.push_back(std::move(def));
  }

  Ipv4Address ParseIp(const Json& value, const std::string& key) const {
    const std::string text = c_.Text(value, key);
    const auto ip = platform::ParseIpv4(text);
    if (!ip) c_.Fail(key, Quote(text) + " is not an IPv4 address such as 10.0.0.11");
    return *ip;
  }

  std::shared_ptr<const MachineTraits> ParseTraits(const Json& m, const std::string& key) {
    auto traits = std::make_shared<MachineTraits>();
    traits->domain = c_.Name(c_.Required(m, key, "domain"), key + ".domain");
    if (const Json* v = Checker::Find(m, "provider")) traits->provider = ProviderFor(*v, key + ".provider");
    if (const Json* v = Checker::Find(m, "description")) traits->description = c_.Text(*v, key + ".description");
    if (const Json* v = Checker::Find(m, "hidden")) traits->hidden = c_.Bool(*v, key + ".hidden");
    if (const Json* v = Checker::Find(m, "ping")) traits->ping = ParsePing(*v, key + ".ping");
    traits->key = key;
    if (const Json* v = Checker::Find(m, "registry")) ParseRegistry(*v, key + ".registry", *traits);
    if (const Json* v = Checker::Find(m, "services")) ParseServices(*v, key + ".services", *traits);
    if (const Json* v = Checker::Find(m, "shares")) {
      c_.Array(*v, key + ".shares");
      for (size_t i = 0; i < v->size(); ++i) traits->shares.push_back(c_.Name((*v)[i], Checker::Index(key + ".shares", i)));
    }
    if (const Json* v = Checker::Find(m, "credential")) {
      const std::string ckey = key + ".credential";
      c_.Object(*v, ckey);
      c_.KnownKeys(*v, ckey, {"user", "password"});
      Credential credential;
      credential.user = c_.Text(c_.Required(*v, ckey, "user"), ckey + ".user");
      if (credential.user.empty()) c_.Fail(ckey + ".user", "must not be empty");
      if (const Json* p = Checker::Find(*v, "password")) credential.password = c_.Text(*p, ckey + ".password");
      traits->credential = std::move(credential);
    }
    if (const Json* v = Checker::Find(m, "domain_member")) traits->domainMember = c_.Bool(*v, key + ".domain_member");
    if (const Json* v = Checker::Find(m, "time")) traits->time = ParseTime(*v, key + ".time");
    if (const Json* v = Checker::Find(m, "transports")) ParseTransports(*v, key + ".transports", *traits);
    if (const Json* v = Checker::Find(m, "wmi")) traits->wmi = ParseWmi(*v, key + ".wmi");
    if (const Json* v = Checker::Find(m, "latency_ms")) traits->latencyMs = c_.Unsigned(*v, key + ".latency_ms", kMaxLatencyMs);
    if (const Json* v = Checker::Find(m, "faults")) ParseFaults(*v, key + ".faults", *traits);
    return traits;
  }

  PingAnswer ParsePing(const Json& value, const std::string& key) const {
    PingAnswer ping;
    if (value.is_boolean()) {
      ping.reply = value.get<bool>();
      ping.rttMs = ping.reply ? 1 : 0;
      return ping;
    }
    if (!value.is_object()) c_.Fail(key, "must be true, false or an object with \"reply\", \"rtt_ms\" and \"status\"");
    c_.KnownKeys(value, key, {"reply", "rtt_ms", "status"});
    const Json* status = Checker::Find(value, "status");
    ping.reply = status == nullptr;  // an object that names a status describes a failure
    if (const Json* v = Checker::Find(value, "reply")) ping.reply = c_.Bool(*v, key + ".reply");
    ping.rttMs = ping.reply ? 1 : 0;
    if (const Json* v = Checker::Find(value, "rtt_ms")) ping.rttMs = c_.Unsigned(*v, key + ".rtt_ms", kMaxLatencyMs);
    if (status != nullptr) ping.status = c_.Unsigned(*status, key + ".status");
    if (!ping.reply && ping.status == 0) c_.Fail(key + ".status", "a ping without reply needs a status other than 0");
    return ping;
  }

  void ParseRegistry(const Json& value, const std::string& key, MachineTraits& traits) {
    c_.Object(value, key);
    c_.KnownKeys(value, key, {"files", "hives", "access"});
    if (const Json* v = Checker::Find(value, "files")) {
      c_.Array(*v, key + ".files");
      for (size_t i = 0; i < v->size(); ++i) {
        const std::string fkey = Checker::Index(key + ".files", i);
        traits.registry.files.push_back(ExistingFile((*v)[i], fkey));
      }
    }
    if (const Json* v = Checker::Find(value, "hives")) {
      c_.Object(*v, key + ".hives");
      for (const auto& [path, file] : v->items()) {
        const std::string hkey = Checker::Path(key + ".hives", path);
        std::string mountPath = MountPath(path, hkey);
        traits.registry.hives.emplace_back(std::move(mountPath), ExistingFile(file, hkey));
      }
    }
    if (const Json* v = Checker::Find(value, "access")) {
      const std::string text = c_.Text(*v, key + ".access");
      if (text == "ok") {
        traits.access = RegistryAccess::kOk;
      } else if (text == "denied") {
        traits.access = RegistryAccess::kDenied;
      } else if (text == "unreachable") {
        traits.access = RegistryAccess::kUnreachable;
      } else {
        c_.Fail(key + ".access", Quote(text) + " is not one of " + Join({"ok", "denied", "unreachable"}));
      }
    }
  }

  // "HKLM\Software" -> "HKEY_LOCAL_MACHINE\Software"; the root must be one a machine has.
  std::string MountPath(const std::string& path, const std::string& key) const {
    const size_t slash = path.find('\\');
    const std::string rootName = path.substr(0, slash);
    const HKey root = PredefinedKeyFromName(rootName);
    if (root != kHkeyLocalMachine && root != kHkeyUsers)
      c_.Fail(key, Quote(path) + " must lie below HKEY_LOCAL_MACHINE or HKEY_USERS");
    if (slash == std::string::npos || slash + 1 == path.size())
      c_.Fail(key, "a hive is mounted at a key below the root, such as HKEY_LOCAL_MACHINE\\SOFTWARE");
    return std::string(PredefinedKeyName(root)) + path.substr(slash);
  }

  std::string ExistingFile(const Json& value, const std::string& key) const {
    const std::string file = c_.Text(value, key);
    if (file.empty()) c_.Fail(key, "must name a file");
    std::error_code ec;
    const auto path = c_.labDir() / file;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
      c_.Fail(key, Quote(file) + " does not exist in the lab folder");
    try {
      CheckInputFile(path, kHiveFileLimit);  // the larger of the two kinds it may be
    } catch (const FileError& e) {
      c_.Fail(key, Quote(file) + ": " + e.what());
    }
    return file;
  }

  void ParseServices(const Json& value, const std::string& key, MachineTraits& traits) const {
    c_.Object(value, key);
    for (const auto& [name, state] : value.items()) {
      const std::string skey = Checker::Path(key, name);
      if (name.empty()) c_.Fail(skey, "a service needs a name");
      const std::string text = c_.Text(state, skey);
      ServiceState s{};
      if (text == "running") {
        s = ServiceState::kRunning;
      } else if (text == "stopped") {
        s = ServiceState::kStopped;
      } else if (text == "stopped-fails") {
        s = ServiceState::kStoppedFails;
      } else if (text == "denied") {
        s = ServiceState::kDenied;
      } else {
        c_.Fail(skey, Quote(text) + " is not one of " + Join({"running", "stopped", "stopped-fails", "denied"}));
      }
      traits.services.emplace_back(name, s);
    }
  }

  MachineTime ParseTime(const Json& value, const std::string& key) const {
    c_.Object(value, key);
    c_.KnownKeys(value, key, {"utc", "bias_minutes"});
    MachineTime time;
    const std::string text = c_.Text(c_.Required(value, key, "utc"), key + ".utc");
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    const int n = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
    const std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(mo)),
                                           std::chrono::day(static_cast<unsigned>(d))};
    if (text.size() < 19 || (n != 6 && !(n == 7 && tail == 'Z' && text.size() == 20)) || !date.ok() || y < 1970 ||
        h > 23 || mi > 59 || s > 59)
      c_.Fail(key + ".utc", Quote(text) + " is not a UTC time such as 2026-12-14T09:30:00");
    time.utc = std::chrono::sys_days(date) + std::chrono::hours(h) + std::chrono::minutes(mi) + std::chrono::seconds(s);
    if (const Json* v = Checker::Find(value, "bias_minutes")) time.biasMinutes = c_.Signed(*v, key + ".bias_minutes", -1440, 1440);
    return time;
  }

  void ParseTransports(const Json& value, const std::string& key, MachineTraits& traits) const {
    c_.Array(value, key);
    for (size_t i = 0; i < value.size(); ++i) {
      const std::string tkey = Checker::Index(key, i);
      const Json& t = c_.Object(value[i], tkey);
      c_.KnownKeys(t, tkey, {"name", "address", "qos", "vcs", "wan"});
      WkstaTransport transport;
      transport.name = c_.Text(c_.Required(t, tkey, "name"), tkey + ".name");
      transport.address = c_.Text(c_.Required(t, tkey, "address"), tkey + ".address");
      if (const Json* v = Checker::Find(t, "qos")) transport.qualityOfService = c_.Unsigned(*v, tkey + ".qos");
      if (const Json* v = Checker::Find(t, "vcs")) transport.numberOfVcs = c_.Unsigned(*v, tkey + ".vcs");
      if (const Json* v = Checker::Find(t, "wan")) transport.wanIsh = c_.Bool(*v, tkey + ".wan");
      traits.transports.push_back(std::move(transport));
    }
  }

  WmiClasses ParseWmi(const Json& value, const std::string& key) const {
    c_.Object(value, key);
    WmiClasses classes;
    for (const auto& [cls, object] : value.items()) {
      const std::string ckey = Checker::Path(key, cls);
      c_.Object(object, ckey);
      WmiObject properties;
      for (const auto& [name, v] : object.items()) {
        const std::string pkey = Checker::Path(ckey, name);
        if (v.is_string()) {
          properties[name] = v.get<std::string>();
        } else if (v.is_boolean()) {
          properties[name] = v.get<bool>() ? "True" : "False";
        } else if (v.is_number_integer() || v.is_number_unsigned()) {
          properties[name] = v.dump();
        } else if (v.is_number_float()) {
          std::ostringstream text;
          text << v.get<double>();
          properties[name] = text.str();
        } else if (v.is_null()) {
          properties[name] = "";
        } else {
          c_.Fail(pkey, "must be a text, a number, true, false or null");
        }
      }
      classes.emplace(cls, std::move(properties));
    }
    return classes;
  }

  void ParseFaults(const Json& value, const std::string& key, MachineTraits& traits) {
    c_.Object(value, key);
    const auto& names = LabCallNames();
    for (const auto& [name, code] : value.items()) {
      const std::string fkey = Checker::Path(key, name);
      if (name == kFaultsAfterCallsKey) {
        traits.faultsAfterCalls = c_.Unsigned(code, fkey);
        continue;
      }
      size_t call = 0;
      while (call < names.size() && name != names[call]) ++call;
      if (call == names.size()) {
        c_.warnings().push_back(fkey + ": unknown call, ignored");
        continue;
      }
      if (code.is_string() && code.get<std::string>() == kFaultRaise) {
        traits.raises[call] = true;
        continue;
      }
      if (!code.is_number_integer()) c_.Fail(fkey, "must be a whole number (a Windows error code) or \"raise\"");
      traits.faults[call] = c_.Unsigned(code, fkey);
    }
  }

  void AddImpliedDomains() {
    for (const auto& machine : model_.machines) {
      const std::string& name = machine.traits->domain;
      bool known = false;
      for (const auto& d : model_.domains) known = known || SameName(d.name, name);
      if (!known) model_.domains.push_back({name, FirstProvider(), std::nullopt, {}, {}});
    }
  }

  // A member machine's primary domain information carries the domain's SID, so it needs one.
  void CheckDomainMembers() const {
    const MachineTraits* last = nullptr;
    for (const auto& machine : model_.machines) {
      const MachineTraits* traits = machine.traits.get();
      if (traits == last || !traits->domainMember.value_or(false)) continue;
      last = traits;
      for (const auto& d : model_.domains) {
        if (SameName(d.name, traits->domain) && !d.sid)
          c_.Fail(traits->key + ".domain_member", "the domain " + Quote(d.name) + " has no \"sid\" to be a member of");
      }
    }
  }

  Checker& c_;
  LabModel& model_;
  std::unordered_map<std::string, std::string> names_;  // upper-cased machine name -> its key
};

}  // namespace

LabModel ParseLabJson(std::string_view text, const std::string& fileName, const std::filesystem::path& labDir) {
  LabModel model;
  Checker check(fileName, labDir, model.warnings);
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    const size_t cut = what.find("] ");
    if (cut != std::string::npos) what.erase(0, cut + 2);
    throw LabError(fileName, "", "not valid JSON: " + what);
  }
  LabParser(check, model).Parse(root);
  return model;
}

LabModel ReadLabJson(const std::filesystem::path& labDir) {
  const auto path = labDir / "lab.json";
  std::error_code ec;
  if (!std::filesystem::is_directory(labDir, ec)) {
    const bool there = std::filesystem::exists(std::filesystem::symlink_status(labDir, ec));
    throw LabError(path.string(), "", there ? "the lab is not a folder" : "no such lab folder");
  }
  std::string text;
  try {
    text = ReadInputFile(path, kLabJsonLimit);
  } catch (const FileError& e) {
    std::string why = e.what();
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) why = "a lab folder holds a lab.json";
    throw LabError(path.string(), "", "cannot be read (" + why + ")");
  }
  return ParseLabJson(text, path.string(), labDir);
}

}  // namespace platform::lab
