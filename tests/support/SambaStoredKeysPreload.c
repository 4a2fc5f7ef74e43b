// Loaded (LD_PRELOAD) into the test servers that smb-peer.sh starts. Samba's registry server
// answers two keys from code instead of from its database: Windows NT\CurrentVersion gets
// only SystemRoot and a "CurrentVersion" of Samba's own, and ProductOptions a ProductType
// from the server role. A Windows machine stores both keys as ordinary values, and the tests
// import them from a .reg file, so the servers must answer with what was imported.
//
// Samba sets up those answers in registry_init_full() (libREG-FULL) by calling
// reghook_cache_add() of libsmbconf for each such key; the call crosses libraries, so this
// definition comes first. Skipping the two keys leaves them to the database like any other.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <strings.h>

#include <core/werror.h>

struct registry_ops;

WERROR reghook_cache_add(const char* keyname, struct registry_ops* ops);

WERROR reghook_cache_add(const char* keyname, struct registry_ops* ops) {
  static const char* const kStored[] = {
      "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
      "HKLM\\SYSTEM\\CurrentControlSet\\Control\\ProductOptions",
  };
  for (unsigned i = 0; i < sizeof kStored / sizeof kStored[0]; ++i) {
    if (keyname != NULL && strcasecmp(keyname, kStored[i]) == 0) return WERR_OK;
  }
  // Copied, not cast: ISO C has no conversion from an object pointer to a function pointer.
  const void* found = dlsym(RTLD_NEXT, "reghook_cache_add");
  WERROR (*samba)(const char*, struct registry_ops*) = NULL;
  if (found == NULL) return WERR_NOT_ENOUGH_MEMORY;
  memcpy(&samba, &found, sizeof samba);
  return samba(keyname, ops);
}
