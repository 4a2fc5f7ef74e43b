#include "app/liveupdate/UpdateCheck.h"

#include <exception>

#include "app/liveupdate/HttpFetch.h"
#include "app/liveupdate/VersionInfoFile.h"
#include "base/Log.h"

namespace app {

namespace {

UpdateOutcome FromAnswer(const FetchResult& fetched) {
  UpdateOutcome outcome;
  const long status = fetched.httpStatus;
  if (status >= 200 && status <= 299) {
    const std::optional<VersionInfo> info = ParseVersionInfo(fetched.body);
    if (!info) {
      outcome.kind = UpdateOutcomeKind::Malformed;
      outcome.detail = "not a version information file";
      return outcome;
    }
    outcome.version = info->version;
    if (info->version > RunningVersion()) {
      outcome.kind = UpdateOutcomeKind::NewerVersion;
      outcome.address = info->address;
    } else {
      outcome.kind = UpdateOutcomeKind::NoUpdate;
    }
    return outcome;
  }
  outcome.detail = "HTTP status " + std::to_string(status);
  switch (status) {
    case 404:
    case 410:
      outcome.kind = UpdateOutcomeKind::FileMissing;
      break;
    case 401:
    case 403:
      outcome.kind = UpdateOutcomeKind::Refused;
      break;
    case 407:
      outcome.kind = UpdateOutcomeKind::ProxyCredentials;
      break;
    default:
      outcome.kind = UpdateOutcomeKind::Unreachable;
      break;
  }
  return outcome;
}

UpdateOutcome FromFetch(const FetchResult& fetched, size_t maxFileSize) {
  UpdateOutcome outcome;
  outcome.detail = fetched.detail;
  switch (fetched.kind) {
    case FetchResult::Kind::Answered:
      return FromAnswer(fetched);
    case FetchResult::Kind::Aborted:
      outcome.kind = UpdateOutcomeKind::Aborted;
      break;
    case FetchResult::Kind::BadAddress:
      outcome.kind = UpdateOutcomeKind::NoAddress;
      break;
    case FetchResult::Kind::Unreachable:
      outcome.kind = UpdateOutcomeKind::Unreachable;
      break;
    case FetchResult::Kind::ConnectionLost:
      outcome.kind = UpdateOutcomeKind::ConnectionLost;
      break;
    case FetchResult::Kind::TimedOut:
      outcome.kind = UpdateOutcomeKind::TimedOut;
      break;
    case FetchResult::Kind::Certificate:
      outcome.kind = UpdateOutcomeKind::Certificate;
      break;
    case FetchResult::Kind::TooLarge:
      outcome.kind = UpdateOutcomeKind::Malformed;
      outcome.detail = "the file is larger than " + std::to_string(maxFileSize) + " bytes";
      break;
  }
  return outcome;
}

}  // namespace

bool UpdateCheck::HasAddress() const { return IsWebAddress(connection_.updateAddress); }

UpdateOutcome UpdateCheck::Run(std::stop_token stop) const {
  if (!HasAddress()) return {UpdateOutcomeKind::NoAddress, {}, {}, {}};
  FetchRequest request;
  request.address = connection_.updateAddress;
  request.connection = connection_;
  request.connectTimeout = settings_.connectTimeout;
  request.totalTimeout = settings_.totalTimeout;
  request.maxBody = settings_.maxFileSize;
  request.caFile = settings_.caFile;
  UpdateOutcome outcome = FromFetch(HttpGet(request, std::move(stop)), settings_.maxFileSize);
  if (!outcome.detail.empty()) {
    // The log names the outcome and curl's reason, never the user name or password.
    try {
      base::LogError("Live Update", UpdateOutcomeName(outcome.kind), outcome.detail);
    } catch (const std::exception&) {
      // A log that cannot be written does not change what the user is told.
    }
  }
  return outcome;
}

}  // namespace app
