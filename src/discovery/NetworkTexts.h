#pragma once
// The texts and names the network layer hands to the rest of the program: the text of an
// enumeration failure, the default provider name, and network management error texts.
#include <memory>
#include <string>

#include "platform/NetEnum.h"
#include "platform/NetManagement.h"
#include "platform/WinError.h"

namespace discovery {

inline constexpr char kEnumInvalidHandle[] = "The handle specified by the hEnum parameter is not valid.";
inline constexpr char kEnumNoNetwork[] = "The network is unavailable.";
inline constexpr char kEnumExtendedError[] = "Extended Error: %s from Provider: %s";
inline constexpr char kEnumGetLastErrorFailed[] = "WNetGetLastError failed";
inline constexpr char kNetMessageLibraryName[] = "netmsg.dll";
inline constexpr char kUnableToLoadNetMsg[] = "Unable to Load \"netmsg.dll\"";
inline constexpr char kNetApiLibraryName[] = "netapi32.dll";
inline constexpr char kCannotLoadLibrary[] = "Cannot load library \"%s\" or linked libraries";
inline constexpr char kApiErrorTitle[] = "API Error";
// Network management codes from here on take their text from the network message library.
inline constexpr platform::WinError kNerrBase = 2100;
// The longest provider and error texts WNetGetLastError is given room for.
inline constexpr size_t kExtendedErrorBufferChars = 80;

// The text of an enumeration failure; for an extended error (1208) the provider is asked.
std::string EnumErrorText(platform::NetEnum& netEnum, platform::WinError code);

// The LAN Manager provider's name, asked once at start. On failure the reason goes to
// the log under "API Error" and the name stays empty.
std::string LookUpDefaultProviderName(platform::NetEnum& netEnum);

// The network message library: texts for the network management codes from 2100 on.
// The program loads it once at start; a program that could not load it holds none.
class NetMessageLibrary {
 public:
  // The platform's texts for the network management codes.
  static std::shared_ptr<const NetMessageLibrary> Load();
  // The message for `code`, up to 256 characters; empty when the library has none.
  std::string Message(platform::WinError code) const;
};

// The text of a network management code: the system's message below 2100, the network
// message library's from 2100 on (trailing blanks, control characters and dots cut off),
// kUnableToLoadNetMsg without a library.
std::string NetErrorText(platform::WinError code, const NetMessageLibrary* library);

// The network management calls, which the program reaches only when the library loaded.
// Throws EErrorMessageException "Cannot load library ..." when it did not.
platform::NetManagement& RequireNetApi(const std::shared_ptr<platform::NetManagement>& netApi);

}  // namespace discovery
