#pragma once
// How a check for updates ended, as the user is told.
#include <string>
#include <string_view>

#include "app/liveupdate/ProgramVersion.h"

namespace app {

enum class UpdateOutcomeKind {
  NoAddress,         // no http or https address of the version information file is set
  Aborted,           // the user cancelled
  ConnectionLost,    // the connection broke before the file had come
  Unreachable,       // no connection to the server (or the proxy) could be made
  FileMissing,       // the server has no such file (404, 410)
  NoUpdate,          // the offered version is this one or older
  NewerVersion,      // a newer version is offered: `version` and `address`
  Refused,           // the server refused access (401, 403)
  ProxyCredentials,  // the proxy wants credentials, or refused the ones given (407)
  Malformed,         // the file is not a version information file, or too large
  TimedOut,          // the server did not answer in time
  Certificate,       // the secure connection could not be verified
};

// A short name of the outcome, for the log: "newer version", "unreachable", ...
std::string_view UpdateOutcomeName(UpdateOutcomeKind kind);

struct UpdateOutcome {
  UpdateOutcomeKind kind = UpdateOutcomeKind::Unreachable;
  VersionNumber version;  // NewerVersion, NoUpdate: the version the file offers
  std::string address;    // NewerVersion: where to get it
  std::string detail;     // for the log: what went wrong underneath
};

}  // namespace app
