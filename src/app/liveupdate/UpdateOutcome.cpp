#include "app/liveupdate/UpdateOutcome.h"

namespace app {

std::string_view UpdateOutcomeName(UpdateOutcomeKind kind) {
  switch (kind) {
    case UpdateOutcomeKind::NoAddress:
      return "no address";
    case UpdateOutcomeKind::Aborted:
      return "aborted";
    case UpdateOutcomeKind::ConnectionLost:
      return "connection lost";
    case UpdateOutcomeKind::Unreachable:
      return "unreachable";
    case UpdateOutcomeKind::FileMissing:
      return "no information file";
    case UpdateOutcomeKind::NoUpdate:
      return "no update";
    case UpdateOutcomeKind::NewerVersion:
      return "newer version";
    case UpdateOutcomeKind::Refused:
      return "refused";
    case UpdateOutcomeKind::ProxyCredentials:
      return "proxy credentials";
    case UpdateOutcomeKind::Malformed:
      return "malformed file";
    case UpdateOutcomeKind::TimedOut:
      return "timed out";
    case UpdateOutcomeKind::Certificate:
      return "certificate";
  }
  return "unknown";
}

}  // namespace app
