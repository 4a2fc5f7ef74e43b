#pragma once
// UTF-8 to Windows-1252, the 8-bit code page of the text in table and list view files
// (the other way is platform::Windows1252ToUtf8).
#include <string>
#include <string_view>

namespace base {

// Characters that 1252 cannot hold, and bytes that are not UTF-8, become '?'. The C1
// controls that platform::Windows1252ToUtf8 gives the five unassigned bytes go back to
// those bytes, so any byte string survives a round trip.
std::string Utf8ToCp1252(std::string_view text);

// Well-formed UTF-8 as it is; each byte that is not part of a well-formed character is
// taken as a Windows-1252 character. Text from outside thus becomes UTF-8 without loss.
std::string RepairUtf8(std::string_view text);

}  // namespace base
