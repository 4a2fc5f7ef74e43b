#include "platform/smb/SambaRpc.h"

#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <talloc.h>
#include <tevent.h>
#include <util/data_blob.h>
#include <core/ntstatus.h>
#include <credentials.h>
#include <dcerpc.h>
#include <param.h>

struct quorvane_rpc_pipe {
  TALLOC_CTX* mem;
  struct tevent_context* ev;
  struct dcerpc_pipe* pipe;
  struct ndr_interface_table table;
};

static const char* const kAuthServiceNames[] = {"host"};
static const struct ndr_interface_string_array kAuthServices = {1, kAuthServiceNames};

static pthread_once_t initOnce = PTHREAD_ONCE_INIT;
static void InitOnce(void) { dcerpc_init(); }

/* Samba's libraries keep state of their own between calls (talloc stack frames above all)
   and are not to be entered by two threads at once. Every entry below holds this lock; it
   is let go while an event loop waits for the network, so pipes to different machines
   still wait side by side. */
static pthread_mutex_t sambaLock = PTHREAD_MUTEX_INITIALIZER;

static void TraceWait(enum tevent_trace_point point, void* unused) {
  (void)unused;
  if (point == TEVENT_TRACE_BEFORE_WAIT) pthread_mutex_unlock(&sambaLock);
  if (point == TEVENT_TRACE_AFTER_WAIT) pthread_mutex_lock(&sambaLock);
}

static uint32_t Open(const char* host, const char* pipe, const char* uuid, uint16_t major, uint16_t minor,
                     const struct quorvane_rpc_login* login, uint32_t timeoutSeconds, quorvane_rpc_pipe** result) {
  pthread_once(&initOnce, InitOnce);
  *result = NULL;
  TALLOC_CTX* mem = talloc_new(NULL);
  if (!mem) return NT_STATUS_V(NT_STATUS_NO_MEMORY);
  struct quorvane_rpc_pipe* p = talloc_zero(mem, struct quorvane_rpc_pipe);
  struct loadparm_context* lp = loadparm_init(mem);
  struct cli_credentials* creds = cli_credentials_init(mem);
  if (!p || !lp || !creds) {
    talloc_free(mem);
    return NT_STATUS_V(NT_STATUS_NO_MEMORY);
  }
  p->mem = mem;
  p->ev = tevent_context_init(mem);
  if (p->ev) tevent_set_trace_callback(p->ev, TraceWait, NULL);
  NTSTATUS status = GUID_from_string(uuid, &p->table.syntax_id.uuid);
  if (!p->ev || !NT_STATUS_IS_OK(status)) {
    talloc_free(mem);
    return NT_STATUS_IS_OK(status) ? NT_STATUS_V(NT_STATUS_NO_MEMORY) : NT_STATUS_V(status);
  }
  p->table.name = talloc_strdup(mem, pipe);
  p->table.syntax_id.if_version = (uint32_t)major | (uint32_t)minor << 16;
  p->table.authservices = &kAuthServices;

  /* NTLM only: the tool talks to machines by name or address, not to a realm. */
  cli_credentials_set_kerberos_state(creds, CRED_USE_KERBEROS_DISABLED, CRED_SPECIFIED);
  if (login && login->user) {
    cli_credentials_set_domain(creds, login->domain ? login->domain : "", CRED_SPECIFIED);
    cli_credentials_set_username(creds, login->user, CRED_SPECIFIED);
    cli_credentials_set_password(creds, login->password ? login->password : "", CRED_SPECIFIED);
  } else {
    cli_credentials_set_anonymous(creds);
  }
  cli_credentials_set_workstation(creds, "QUORVANE", CRED_SPECIFIED);

  const char* binding = talloc_asprintf(mem, "ncacn_np:%s[\\pipe\\%s]", host, pipe);
  status = binding ? dcerpc_pipe_connect(mem, &p->pipe, binding, &p->table, creds, p->ev, lp) : NT_STATUS_NO_MEMORY;
  if (!NT_STATUS_IS_OK(status)) {
    talloc_free(mem);
    return NT_STATUS_V(status);
  }
  dcerpc_binding_handle_set_timeout(p->pipe->binding_handle, timeoutSeconds ? timeoutSeconds : 1);
  *result = p;
  return 0;
}

static void OnWake(struct tevent_context* ev, struct tevent_fd* fde, uint16_t flags, void* woken) {
  (void)ev;
  (void)fde;
  (void)flags;
  *(int*)woken = 1;
}

static uint32_t Call(quorvane_rpc_pipe* p, uint16_t opnum, const uint8_t* in, size_t inLength, uint32_t timeoutMs,
                     int wakeFd, uint8_t** out, size_t* outLength, uint32_t* fault, int* woken) {
  *out = NULL;
  *outLength = 0;
  *fault = 0;
  *woken = 0;
  TALLOC_CTX* tmp = talloc_new(p->mem);
  if (!tmp) return NT_STATUS_V(NT_STATUS_NO_MEMORY);
  p->pipe->last_fault_code = 0;
  struct tevent_req* req =
      dcerpc_binding_handle_raw_call_send(tmp, p->ev, p->pipe->binding_handle, NULL, opnum, 0, in, inLength);
  if (!req || !tevent_req_set_endtime(req, p->ev, tevent_timeval_current_ofs(timeoutMs / 1000, timeoutMs % 1000 * 1000)) ||
      (wakeFd >= 0 && !tevent_add_fd(p->ev, tmp, wakeFd, TEVENT_FD_READ, OnWake, woken))) {
    talloc_free(tmp);
    return NT_STATUS_V(NT_STATUS_NO_MEMORY);
  }
  while (tevent_req_is_in_progress(req) && !*woken) {
    if (tevent_loop_once(p->ev) != 0) break;
  }
  NTSTATUS status = NT_STATUS_CANCELLED;
  if (!*woken) {
    uint8_t* data = NULL;
    size_t length = 0;
    uint32_t flags = 0;
    status = dcerpc_binding_handle_raw_call_recv(req, tmp, &data, &length, &flags);
    *fault = p->pipe->last_fault_code;
    if (NT_STATUS_IS_OK(status)) {
      *out = malloc(length ? length : 1);
      if (*out) {
        if (length) memcpy(*out, data, length);
        *outLength = length;
      } else {
        status = NT_STATUS_NO_MEMORY;
      }
    }
  }
  talloc_free(tmp);
  return NT_STATUS_V(status);
}

uint32_t quorvane_rpc_open(const char* host, const char* pipe, const char* uuid, uint16_t major, uint16_t minor,
                           const struct quorvane_rpc_login* login, uint32_t timeoutSeconds,
                           quorvane_rpc_pipe** result) {
  pthread_mutex_lock(&sambaLock);
  const uint32_t status = Open(host, pipe, uuid, major, minor, login, timeoutSeconds, result);
  pthread_mutex_unlock(&sambaLock);
  return status;
}

uint32_t quorvane_rpc_call(quorvane_rpc_pipe* p, uint16_t opnum, const uint8_t* in, size_t inLength,
                           uint32_t timeoutMs, int wakeFd, uint8_t** out, size_t* outLength, uint32_t* fault,
                           int* woken) {
  pthread_mutex_lock(&sambaLock);
  const uint32_t status = Call(p, opnum, in, inLength, timeoutMs, wakeFd, out, outLength, fault, woken);
  pthread_mutex_unlock(&sambaLock);
  return status;
}

int quorvane_rpc_connected(quorvane_rpc_pipe* p) {
  pthread_mutex_lock(&sambaLock);
  const int connected = dcerpc_binding_handle_is_connected(p->pipe->binding_handle);
  pthread_mutex_unlock(&sambaLock);
  return connected;
}

int quorvane_fork_outside_samba(void) {
  pthread_mutex_lock(&sambaLock);
  const pid_t pid = fork();
  pthread_mutex_unlock(&sambaLock);
  return pid;
}

void quorvane_rpc_free(uint8_t* out) { free(out); }

void quorvane_rpc_close(quorvane_rpc_pipe* p) {
  if (!p) return;
  pthread_mutex_lock(&sambaLock);
  talloc_free(p->mem);
  pthread_mutex_unlock(&sambaLock);
}
