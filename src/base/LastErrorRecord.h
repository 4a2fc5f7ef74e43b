#pragma once
// The last-error record itself: the code and text of the most recent failure, shared by
// every thread. Storing here decides nothing and writes nothing, so the log can leave its
// own failures here; LastError.h records with the log and forced logging on top of it.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/WinError.h"

namespace base {

// The code of a failure described by a text of its own.
inline constexpr platform::WinError kErrorOwnText = 0xE0020001;

// The stored text keeps at most this many characters.
inline constexpr size_t kLastErrorMaxChars = 255;

// Stores code and text (cut to kLastErrorMaxChars characters).
void StoreLastError(platform::WinError code, std::string_view text);

std::string LastErrorText();
platform::WinError LastErrorCode();

// The first maxChars characters of a UTF-8 text (never cuts a character in two).
std::string CutToCharacters(std::string_view text, size_t maxChars);

}  // namespace base
