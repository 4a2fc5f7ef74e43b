#pragma once
// A server on port 445 of a loopback address that takes connections and never answers: what
// a call's time-out and a stop request are tested against. Listening on 445 needs root.
#include <string>

namespace testsupport {

class SilentServer {
 public:
  explicit SilentServer(const std::string& address);
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  bool listening() const { return listening_; }

 private:
  int fd_ = -1;
  bool listening_ = false;
};

}  // namespace testsupport
