#include "app/liveupdate/UpdateMessages.h"

namespace app {

namespace {

struct Text {
  std::string_view message;
  std::string_view title;
  base::CustomIcon icon;
  bool yesNo = false;
};

using base::CustomIcon;

constexpr Text kAborted{
    "Live Update Aborted\r\rYou can update the program at any time from the\rLive Update menu inside the program.\r",
    "Live Update Aborted", CustomIcon::Information};
constexpr Text kConnectionLost{"Connection Lost\r\rNo connection to Live Update server\rplease try again later.\r",
                               "Connection Lost", CustomIcon::Error};
constexpr Text kUnreachable{
    "Live Update Server - Unreachable\r\rFailed to connect to Live Update server\rplease try again later.\r",
    "Live Update Server Unreachable", CustomIcon::Error};
constexpr Text kFileMissing{
    "No Information File Found.\r\rFailed to locate version info file for this program\rplease try again later.\r",
    "No Information File Found", CustomIcon::Error};
constexpr Text kNoUpdate{"No Update Available.\r\rCurrently you are using the latest\rversion of the the program.\r",
                         "No Update Available", CustomIcon::Information};

constexpr Text kNoAddress{
    "No Update Address\r\rNo http or https address of the version info file is set.\rDo you want to open the "
    "Connection Settings now?\r",
    "No Update Address", CustomIcon::Confirmation, true};
// Around the offered version and the address it is got from; nothing is downloaded.
constexpr Text kNewerVersion{"New Version Available\r\rVersion ", "New Version Available", CustomIcon::Information,
                             true};
constexpr std::string_view kNewerVersionAt = " is available at ";
constexpr std::string_view kNewerVersionEnd = "\rDo you want to open this address in your browser?\r";
constexpr Text kRefused{
    "Access Refused\r\rThe Live Update server refused access, please check\rthe user name and password in Connection "
    "Settings.\r",
    "Access Refused", CustomIcon::Error};
constexpr Text kProxyCredentials{
    "Proxy Authentication Required\r\rThe proxy server asks for a user name and password,\rplease check them in "
    "Connection Settings.\r",
    "Proxy Authentication Required", CustomIcon::Error};
constexpr Text kMalformed{
    "Invalid Information File\r\rThe version info file of this program is damaged\ror too large, please try again "
    "later.\r",
    "Invalid Information File", CustomIcon::Error};
constexpr Text kTimedOut{
    "Live Update Timed Out\r\rThe Live Update server did not answer in time\rplease try again later.\r",
    "Live Update Timed Out", CustomIcon::Error};
constexpr Text kCertificate{
    "Certificate Not Trusted\r\rThe secure connection to the Live Update server\rcould not be verified, nothing was "
    "read.\r",
    "Certificate Not Trusted", CustomIcon::Error};

const Text& TextFor(UpdateOutcomeKind kind) {
  switch (kind) {
    case UpdateOutcomeKind::NoAddress:
      return kNoAddress;
    case UpdateOutcomeKind::Aborted:
      return kAborted;
    case UpdateOutcomeKind::ConnectionLost:
      return kConnectionLost;
    case UpdateOutcomeKind::Unreachable:
      return kUnreachable;
    case UpdateOutcomeKind::FileMissing:
      return kFileMissing;
    case UpdateOutcomeKind::NoUpdate:
      return kNoUpdate;
    case UpdateOutcomeKind::NewerVersion:
      return kNewerVersion;
    case UpdateOutcomeKind::Refused:
      return kRefused;
    case UpdateOutcomeKind::ProxyCredentials:
      return kProxyCredentials;
    case UpdateOutcomeKind::Malformed:
      return kMalformed;
    case UpdateOutcomeKind::TimedOut:
      return kTimedOut;
    case UpdateOutcomeKind::Certificate:
      return kCertificate;
  }
  return kUnreachable;
}

}  // namespace

UpdateMessage UpdateMessageFor(const UpdateOutcome& outcome) {
  const Text& text = TextFor(outcome.kind);
  UpdateMessage message{std::string(text.message), text.title, text.icon, text.yesNo};
  if (outcome.kind == UpdateOutcomeKind::NewerVersion)
    message.text +=
        outcome.version.Text() + std::string(kNewerVersionAt) + outcome.address + std::string(kNewerVersionEnd);
  return message;
}

bool ReportUpdateOutcome(base::Dialogs& dialogs, const UpdateOutcome& outcome) {
  const UpdateMessage message = UpdateMessageFor(outcome);
  if (!message.yesNo) {
    dialogs.ShowCustomMessage(message.text, message.title, message.icon, kUpdateMessageLines, false);
    return false;
  }
  return dialogs.AskCustomYesNo(message.text, message.title, message.icon, kUpdateMessageLines, false) ==
         base::CustomAnswer::Yes;
}

}  // namespace app
