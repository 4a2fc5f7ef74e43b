#pragma once
// The check for updates: reads the version information file from the address of the live
// update settings and compares the version it offers with this one. It downloads nothing
// else and runs nothing: a newer version is reported with the address to get it from.
//
// Run blocks, so the program calls it on a worker; a stop request ends it as Aborted.
#include <chrono>
#include <cstddef>
#include <stop_token>
#include <string>

#include "app/LiveUpdateSettings.h"
#include "app/liveupdate/UpdateOutcome.h"

namespace app {

struct UpdateCheckSettings {
  std::chrono::milliseconds connectTimeout{15000};
  std::chrono::milliseconds totalTimeout{60000};
  size_t maxFileSize = 64 * 1024;  // a longer file is not a version information file
  std::string caFile;              // trusted certificates in place of the system's; empty: the system's
};

class UpdateCheck {
 public:
  explicit UpdateCheck(UpdateCheckSettings settings = {}) : settings_(std::move(settings)) {}

  // What the live update window applies (its "OK", and once at start-up).
  void SetConnection(UpdateConnection connection) { connection_ = std::move(connection); }
  const UpdateConnection& Connection() const { return connection_; }
  UpdateCheckSettings& Settings() { return settings_; }

  // NoAddress at once when the settings hold no http or https address.
  bool HasAddress() const;
  UpdateOutcome Run(std::stop_token stop) const;

 private:
  UpdateCheckSettings settings_;
  UpdateConnection connection_;
};

}  // namespace app
