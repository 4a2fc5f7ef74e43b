/* Authenticated DCE/RPC pipes over SMB through Samba's client library, as plain C: the
   Samba headers do not compile as C++. Each pipe owns its own memory and event context;
   Samba itself is entered by one thread at a time, but pipes to different machines wait
   for the network side by side. One pipe is used by one thread at a time (any thread).
   Results are NTSTATUS codes (0 on success). */
#ifndef QUORVANE_PLATFORM_SMB_SAMBARPC_H
#define QUORVANE_PLATFORM_SMB_SAMBARPC_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct quorvane_rpc_pipe quorvane_rpc_pipe;

struct quorvane_rpc_login {
  const char* domain;   /* empty: the server's own accounts */
  const char* user;     /* NULL: an anonymous session */
  const char* password;
};

/* Opens \PIPE\<pipe> on `host` over SMB2/3 and binds it to the interface `uuid` version
   major.minor. A call on the pipe gives up after `timeoutSeconds`. */
uint32_t quorvane_rpc_open(const char* host, const char* pipe, const char* uuid, uint16_t major, uint16_t minor,
                           const struct quorvane_rpc_login* login, uint32_t timeoutSeconds,
                           quorvane_rpc_pipe** result);

/* One call, run on the calling thread: the stub input in, the stub output back in `*out`
   (free it with quorvane_rpc_free). It gives up after `timeoutMs` (NT_STATUS_IO_TIMEOUT) or
   once `wakeFd` (-1: none) becomes readable (*woken set); the pipe is not to be used again
   after either. A DCE/RPC fault comes back as its status with *fault set. */
uint32_t quorvane_rpc_call(quorvane_rpc_pipe* pipe, uint16_t opnum, const uint8_t* in, size_t inLength,
                           uint32_t timeoutMs, int wakeFd, uint8_t** out, size_t* outLength, uint32_t* fault,
                           int* woken);

/* Whether the pipe's connection is still up. */
int quorvane_rpc_connected(quorvane_rpc_pipe* pipe);

/* fork(), at a moment no thread is inside Samba, so that the child finds Samba's own
   state whole; the child may then use Samba's libraries (as its only thread). */
int quorvane_fork_outside_samba(void);

void quorvane_rpc_free(uint8_t* out);
void quorvane_rpc_close(quorvane_rpc_pipe* pipe);

#ifdef __cplusplus
}
#endif

#endif
