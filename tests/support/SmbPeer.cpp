#include "support/SmbPeer.h"

#include <unistd.h>

#include <cstdlib>

namespace testsupport {
namespace fs = std::filesystem;
namespace {

fs::path Script() { return SourceDir() / "tests" / "support" / "smb-peer.sh"; }

bool Installed(const char* program) {
  for (const char* dir : {"/usr/sbin/", "/usr/bin/", "/usr/libexec/samba/"}) {
    if (access((std::string(dir) + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::string SmbPeer::Unavailable() {
  if (geteuid() != 0) return "Samba test servers need root (smbd switches to the test's users)";
  for (const char* program : {"smbd", "samba-dcerpcd", "net", "smbpasswd"}) {
    if (!Installed(program)) return std::string(program) + " is not installed (scripts/install-deps.sh installs samba)";
  }
  if (std::system("ls /usr/lib/*/libnss_wrapper.so >/dev/null 2>&1") != 0)
    return "libnss_wrapper.so is not installed (scripts/install-deps.sh installs libnss-wrapper)";
  return "";
}

std::string SmbPeer::Address(int n) {
  // 22 bits of process id and 2 of `n` fill the three free octets of 127.0.0.0/8.
  const auto bits = (static_cast<uint32_t>(getpid()) << 2 | static_cast<uint32_t>(n & 3)) & 0xFFFFFF;
  return "127." + std::to_string(bits >> 16) + "." + std::to_string(bits >> 8 & 0xFF) + "." +
         std::to_string(bits & 0xFF);
}

SmbPeer::SmbPeer(std::string address, std::string name, const std::string& regText, const std::string& sddl,
                 const std::string& globals)
    : address_(std::move(address)), name_(std::move(name)) {
  WriteFile(dir_ / "registry.reg", regText);
  WriteFile(dir_ / "sd.txt", sddl);
  WriteFile(dir_ / "globals.conf", globals);
}

SmbPeer::~SmbPeer() { Stop(); }

bool SmbPeer::Start(std::string& problem) {
  const fs::path err = dir_ / "start.err";
#ifdef QUORVANE_PEER_PRELOAD
  const std::string preload = "QUORVANE_PEER_PRELOAD=" + Quoted(QUORVANE_PEER_PRELOAD) + " ";
#else
  const std::string preload;
#endif
  const std::string command = preload + (adminsOnly_ ? "QUORVANE_PEER_ADMINS_ONLY=1 " : "") +
                              (noAdminShare_ ? "QUORVANE_PEER_NO_ADMIN_SHARE=1 " : "") + "bash " + Quoted(Script()) + " start " + Quoted(dir_ / "server") + " " +
                              Quoted(address_) + " " + Quoted(name_) + " " + Quoted(dir_ / "registry.reg") + " " +
                              Quoted(dir_ / "sd.txt") + " " + Quoted(dir_ / "globals.conf") + " 2>" + Quoted(err);
  running_ = true;  // a half-started server is stopped too
  if (std::system(command.c_str()) == 0) return true;
  problem = ReadFile(err);
  return false;
}

void SmbPeer::Stop() {
  if (!running_) return;
  running_ = false;
  const std::string command = "bash " + Quoted(Script()) + " stop " + Quoted(dir_ / "server") + " >/dev/null 2>&1";
  [[maybe_unused]] const int ignored = std::system(command.c_str());
}

bool SmbPeer::Import(const std::string& regText) {
  WriteFile(dir_ / "import.reg", regText);
  const std::string command = "bash " + Quoted(Script()) + " import " + Quoted(dir_ / "server") + " " +
                              Quoted(dir_ / "import.reg") + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

std::string SmbPeer::AccountSid(const std::string& user) const {
  const fs::path out = dir_ / "sid.txt";
  const std::string command = "bash " + Quoted(Script()) + " sid " + Quoted(dir_ / "server") + " " + Quoted(user) +
                              " >" + Quoted(out) + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) return "";
  std::string sid = ReadFile(out);
  while (!sid.empty() && (sid.back() == '\n' || sid.back() == '\r')) sid.pop_back();
  return sid;
}

std::string SmbPeer::password() const { return ReadFile(dir_ / "server" / "password"); }

}  // namespace testsupport
