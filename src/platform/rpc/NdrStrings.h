#pragma once
// Strings as the network management interfaces marshal them: [string] UTF-16 arrays
// behind pointers, and lsa_String's counted form.
#include <string>
#include <string_view>

#include "platform/rpc/Ndr.h"

namespace platform::rpc {

// A [string,charset(UTF16)] array with its NUL, without the pointer before it.
void WriteString(NdrWriter& w, std::string_view text);
// A unique pointer to such an array; an empty text is a null pointer when `nullWhenEmpty`.
void WriteUniqueString(NdrWriter& w, std::string_view text, bool nullWhenEmpty = true);
// The referent of a [string] pointer whose pointer was read already: UTF-8, up to the NUL.
std::string ReadString(NdrReader& r);

// lsa_String's header (lengths in bytes, without a NUL); its text follows deferred.
void WriteCountedStringHeader(NdrWriter& w, std::string_view text);
void WriteCountedStringBody(NdrWriter& w, std::string_view text);
// lsa_String's header read: whether a text follows deferred.
bool ReadCountedStringHeader(NdrReader& r);
std::string ReadCountedStringBody(NdrReader& r);

}  // namespace platform::rpc
