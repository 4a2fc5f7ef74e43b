#pragma once
// The registry wrapper's coarse data kind of a value, from its registry type.
#include "platform/Registry.h"

namespace registry {

enum RegDataKind : int { rdUnknown = 0, rdString = 1, rdExpandString = 2, rdInteger = 3, rdBinary = 4 };

// REG_MULTI_SZ, REG_NONE and every other type are rdUnknown.
constexpr RegDataKind RegDataTypeOf(platform::RegType type) {
  switch (type) {
    case platform::kRegSz:
      return rdString;
    case platform::kRegExpandSz:
      return rdExpandString;
    case platform::kRegDword:
      return rdInteger;
    case platform::kRegBinary:
      return rdBinary;
    default:
      return rdUnknown;
  }
}

}  // namespace registry
