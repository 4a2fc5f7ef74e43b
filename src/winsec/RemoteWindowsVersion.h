#pragma once
// A machine's Windows version code, from "CurrentVersion" under
// HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows NT\CurrentVersion.
#include <string_view>

#include "platform/Registry.h"
#include "registry/RegistryContext.h"
#include "registry/RegistryVOZ.h"

namespace winsec {

// Version codes.
inline constexpr int kWindowsUnknown = 0;  // any other version (also 6.2 and later), or unreadable
inline constexpr int kWindowsNT3 = 2;      // 3.x
inline constexpr int kWindowsNT4 = 3;      // 4.x
inline constexpr int kWindows2000 = 4;     // 5.0
inline constexpr int kWindowsXP = 8;       // 5.1
inline constexpr int kWindows2003 = 9;     // 5.2
inline constexpr int kWindowsVista = 10;   // 6.0
inline constexpr int kWindows7 = 11;       // 6.1

// The code of a major and minor version number.
int WindowsVersionCode(unsigned major, unsigned minor);

// By machine name (plain or \\UNC; empty or the local computer's name: the local
// registry, without a connection). False (recorded) when the registry cannot be connected
// or the version key cannot be opened; a missing or unreadable value gives code 0.
bool RemoteWindowsVersion(const registry::RegistryContext& context, std::string_view machine, int& code);
// On an HKEY_LOCAL_MACHINE root already connected to the machine; the root stays open.
bool RemoteWindowsVersion(const registry::RegistryContext& context, platform::HKey localMachine, int& code);

// The numbers the code stands on, by machine name, with the same failures.
bool ReadRemoteWindowsVersion(const registry::RegistryContext& context, std::string_view machine,
                              registry::WindowsVersion& version);

}  // namespace winsec
