#!/usr/bin/env bash
# A real Samba server for the tests, on one loopback address, entirely under one folder:
#   smb-peer.sh start DIR ADDRESS NAME REGFILE [SDFILE [GLOBALSFILE]]
#                                                         starts smbd and samba-dcerpcd
#   smb-peer.sh stop DIR                                  stops every process it started, by PID
#   smb-peer.sh import DIR REGFILE                        adds REGFILE to the registry of a server set up
#   smb-peer.sh sid DIR USER                              prints the SID of the server's account USER
# SDFILE holds lines "KEY<TAB>SDDL": security descriptors set on keys after the import;
# GLOBALSFILE lines added to [global], overriding the ones here (e.g. the server's role).
# The server has an administrator "qadmin" (member of BUILTIN\Administrators) and a plain
# user "quser", both with the password in DIR/password, an ADMIN$ share that only the
# administrator may open, and the registry imported from REGFILE. Users and groups live in files of DIR read through nss_wrapper,
# so the machine's own accounts are left alone. Needs root (smbd switches users); the
# registry is read as the connected user, so DIR and the folders above it must be open to all.
# QUORVANE_PEER_PRELOAD names a library of the tests' own loaded into the servers as well.
# QUORVANE_PEER_ADMINS_ONLY=1 (when the server is first set up) lets only the administrator
# open pipes, as Windows lets only administrators reach its registry from the network.
# QUORVANE_PEER_NO_ADMIN_SHARE=1 (ditto) leaves the ADMIN$ share out.
set -euo pipefail

nss_wrapper=$(ls /usr/lib/*/libnss_wrapper.so 2>/dev/null | head -n1 || true)
dcerpcd=$(command -v samba-dcerpcd || echo /usr/libexec/samba/samba-dcerpcd)

peer_env() {
  local dir=$1
  export NSS_WRAPPER_PASSWD=$dir/passwd NSS_WRAPPER_GROUP=$dir/group LD_PRELOAD=$nss_wrapper
}

setup() {
  local dir=$1 address=$2 name=$3 regfile=$4 sdfile=$5 globalsfile=$6
  mkdir -p "$dir"/{private,state,lock,cache,pid,run,log,admin,share}
  local password=${QUORVANE_PEER_PASSWORD:-Peer-$RANDOM$RANDOM}
  printf '%s' "$password" >"$dir/password"
  chmod 600 "$dir/password"
  cat >"$dir/passwd" <<P
root:x:0:0:root:/root:/bin/false
nobody:x:65534:65534:nobody:/nonexistent:/bin/false
qadmin:x:20001:20001:peer administrator:$dir/admin:/bin/false
quser:x:20002:20002:peer user:$dir/admin:/bin/false
P
  cat >"$dir/group" <<G
root:x:0:
nogroup:x:65534:
qadmin:x:20001:
quser:x:20002:
qadmins:x:20100:qadmin
G
  cat >"$dir/smb.conf.new" <<C
[global]
  netbios name = $name
  workgroup = PEERNET
  server role = standalone server
  interfaces = $address/8
  bind interfaces only = yes
  smb ports = 445
  disable netbios = yes
  server min protocol = SMB2_02
  private dir = $dir/private
  state directory = $dir/state
  lock directory = $dir/lock
  cache directory = $dir/cache
  pid directory = $dir/pid
  ncalrpc dir = $dir/run/ncalrpc
  nmbd bind explicit broadcast = no
  passdb backend = tdbsam:$dir/private/passdb.tdb
  log file = $dir/log/%m.log
  log level = 1
  max log size = 0
  rpc start on demand helpers = no
  map to guest = never
  load printers = no
  printing = bsd
  printcap name = /dev/null
  disable spoolss = yes
  registry shares = no
  include system krb5 conf = no
  restrict anonymous = 2
  server services = -nbt
$([[ -n $globalsfile ]] && cat "$globalsfile")
C
  [[ ${QUORVANE_PEER_NO_ADMIN_SHARE:-} == 1 ]] ||
    printf '[ADMIN$]\n  path = %s/admin\n  read only = yes\n  admin users = qadmin\n  valid users = qadmin\n' \
      "$dir" >>"$dir/smb.conf.new"
  [[ ${QUORVANE_PEER_ADMINS_ONLY:-} != 1 ]] || printf '[IPC$]\n  valid users = qadmin\n' >>"$dir/smb.conf.new"
  peer_env "$dir"
  local conf=$dir/smb.conf.new
  for user in qadmin quser; do
    printf '%s\n%s\n' "$password" "$password" | smbpasswd -c "$conf" -s -a "$user" >>"$dir/log/setup.log" 2>&1
  done
  net -s "$conf" groupmap add sid=S-1-5-32-544 unixgroup=qadmins type=builtin ntgroup=Administrators >/dev/null
  # The alias lists its member itself too, as a Windows machine's Administrators group does.
  # (A domain controller's accounts are its domain's, not the machine's.)
  net -s "$conf" sam addmem 'BUILTIN\Administrators' "$name\qadmin" >>"$dir/log/setup.log" 2>&1 ||
    net -s "$conf" sam addmem 'BUILTIN\Administrators' "PEERNET\qadmin" >>"$dir/log/setup.log" 2>&1
  net -s "$conf" registry import "$regfile" >/dev/null
  if [[ -n $sdfile ]]; then
    local key sddl
    while IFS=$'\t' read -r key sddl; do
      [[ -n $key ]] && net -s "$conf" registry setsd_sddl "$key" "$sddl" >/dev/null
    done <"$sdfile"
  fi
  mv "$dir/smb.conf.new" "$dir/smb.conf"
}

start() {
  local dir=$1 address=$2 name=$3 regfile=$4 sdfile=${5:-} globalsfile=${6:-}
  [[ -n $nss_wrapper ]] || { echo "smb-peer: libnss_wrapper.so not found (package libnss-wrapper)" >&2; exit 1; }
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  # A server started before (and stopped) starts again as it was.
  [[ -f $dir/smb.conf ]] || setup "$dir" "$address" "$name" "$regfile" "$sdfile" "$globalsfile"
  peer_env "$dir"
  [[ -z ${QUORVANE_PEER_PRELOAD:-} ]] || LD_PRELOAD="$LD_PRELOAD $QUORVANE_PEER_PRELOAD"
  local conf=$dir/smb.conf
  rm -rf "$dir/run/ncalrpc"  # sockets a stopped server left behind would look ready
  smbd -s "$conf" -D
  "$dcerpcd" -s "$conf" --libexec-rpcds -D
  # Ready once both have written their PID files and samba-dcerpcd has set up the pipes
  # its helpers serve (it asks each helper first); wait for that with a deadline.
  local deadline=$((SECONDS + 20)) np=$dir/run/ncalrpc/np
  until [[ -s $dir/pid/smbd.pid && -s $dir/pid/samba-dcerpcd.pid && -S $np/winreg && -S $np/svcctl && -S $np/lsarpc &&
    -S $np/samr && -S $np/srvsvc && -S $np/wkssvc ]]; do
    ((SECONDS < deadline)) || { echo "smb-peer: $name did not start (see $dir/log)" >&2; stop "$dir"; exit 1; }
    sleep 0.05
  done
}

# A process's children, grandchildren first.
descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    descendants "$child"
    echo "$child"
  done
}

stop() {
  local dir=$1 pid file pids=()
  dir=$(cd "$dir" && pwd)
  for file in "$dir"/pid/*.pid; do
    [[ -s $file ]] || continue
    pid=$(cat "$file")
    # Only a process of this server: a PID file left behind may name someone else now.
    grep -qF "$dir/smb.conf" "/proc/$pid/cmdline" 2>/dev/null || continue
    pids+=($(descendants "$pid") "$pid")
  done
  rm -f "$dir"/pid/*.pid
  ((${#pids[@]})) || return 0
  kill -TERM "${pids[@]}" 2>/dev/null || true
  local deadline=$((SECONDS + 10)) alive
  while :; do
    alive=()
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive+=("$pid"); done
    ((${#alive[@]})) || return 0
    ((SECONDS < deadline)) || break
    sleep 0.05
  done
  kill -KILL "${alive[@]}" 2>/dev/null || true
}

# The registry database is shared with the running server, which reads it as it goes.
import_reg() {
  local dir=$1 regfile=$2
  peer_env "$dir"
  net -s "$dir/smb.conf" registry import "$regfile" >/dev/null
}

sid() {
  local dir=$1 user=$2
  peer_env "$dir"
  net -s "$dir/smb.conf" sam show "$user" | sed -n 's/.* with SID //p'
}

case ${1:-} in
  start) shift; start "$@" ;;
  stop) shift; stop "$@" ;;
  import) shift; import_reg "$@" ;;
  sid) shift; sid "$@" ;;
  *) echo "usage: smb-peer.sh start DIR ADDRESS NAME REGFILE [SDFILE [GLOBALSFILE]] | stop DIR | import DIR REGFILE | sid DIR USER" >&2; exit 2 ;;
esac
