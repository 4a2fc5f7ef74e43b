#include "queue/ConnectionCheckOutcome.h"

namespace queue {

std::string_view OperatingSystemName(int versionCode) {
  for (const TestedWindowsVersion& version : kTestedWindowsVersions)
    if (version.code == versionCode) return version.name;
  return kUnknownOperatingSystem;
}

}  // namespace queue
