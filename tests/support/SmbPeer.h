#pragma once
// A real Samba server for a test (smb-peer.sh beside this file): smbd and samba-dcerpcd on a
// loopback address of the test process's own, everything under a temporary folder, the
// registry imported from a .reg file, an administrator "qadmin" and a plain user "quser".
// Windows NT\CurrentVersion and ProductOptions hold the imported values, as on Windows.
#include <filesystem>
#include <string>

#include "support/TestSupport.h"

namespace testsupport {

class SmbPeer {
 public:
  static constexpr const char* kAdmin = "qadmin";
  static constexpr const char* kUser = "quser";

  // Why no server can be started here, for GTEST_SKIP; empty when one can.
  static std::string Unavailable();
  // Loopback address `n` (0 to 3) of this process: no other test process uses it at once.
  static std::string Address(int n);

  // `sddl`: lines "KEY<TAB>SDDL", security descriptors set on keys after the import;
  // `globals`: smb.conf lines for [global] that override the defaults (the server's role, ...).
  SmbPeer(std::string address, std::string name, const std::string& regText, const std::string& sddl = "",
          const std::string& globals = "");
  ~SmbPeer();
  SmbPeer(const SmbPeer&) = delete;
  SmbPeer& operator=(const SmbPeer&) = delete;

  // Before the first start: only the administrator may open pipes (the registry's among
  // them), as a Windows machine lets only administrators reach its registry remotely.
  void AdminsOnly() { adminsOnly_ = true; }
  // Before the first start: the server has no ADMIN$ share.
  void WithoutAdminShare() { noAdminShare_ = true; }
  // Starts (again); false with the script's complaint in `problem` when it did not start.
  bool Start(std::string& problem);
  // Stops every process of the server, by PID.
  void Stop();
  // Adds a .reg file's keys to the registry of the started server, which serves them at once.
  bool Import(const std::string& regText);
  // The SID of the server's account `user` ("NAME\\user"), in text form; empty when unknown.
  std::string AccountSid(const std::string& user) const;

  const std::string& address() const { return address_; }
  const std::string& name() const { return name_; }
  std::string password() const;

 private:
  TempDir dir_;
  std::string address_;
  std::string name_;
  bool adminsOnly_ = false;
  bool noAdminShare_ = false;
  bool running_ = false;
};

}  // namespace testsupport
