#!/usr/bin/env bash
# Walks a Samba server's HKLM\SOFTWARE\Microsoft (a few thousand keys) over loopback with
# quorvane-cli reg query --smb /s and with Samba's own client (net rpc registry export),
# side by side, and fails when ours takes more than 1.5 times as long.
#   bench/smb-registry-walk.sh BUILD_DIR [KEYS]      (as root, with samba and libnss-wrapper)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:?usage: smb-registry-walk.sh BUILD_DIR [KEYS]}" && pwd)
keys=${2:-3000}
cli=$build/quorvane-cli
work=$(mktemp -d)
chmod 755 "$work"  # the server reads its registry as the connected user, who must reach it
peer=tests/support/smb-peer.sh
address=127.1.$((RANDOM % 250 + 2)).$((RANDOM % 250 + 2))
trap 'bash "$peer" stop "$work/server"; rm -rf "$work"' EXIT

# Products of ten keys each, three values a key, as a real SOFTWARE\Microsoft has them.
awk -v keys="$keys" 'BEGIN {
  print "Windows Registry Editor Version 5.00\n"
  for (k = 0; k < keys; k++) {
    product = int(k / 10); part = k % 10
    path = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Product" product (part ? "\\Part" part : "")
    printf "[%s]\n\"DisplayName\"=\"Product %d part %d\"\n\"Version\"=dword:%08x\n", path, product, part, k
    printf "\"Data\"=hex:%02x,%02x,%02x,%02x,%02x,%02x,%02x,%02x\n\n", k % 256, part, 1, 2, 3, 4, 5, 6
  }
}' >"$work/software.reg"
bash "$peer" start "$work/server" "$address" BENCHPEER "$work/software.reg"
password=$(cat "$work/server/password")
echo >"$work/empty.conf"

now() { date +%s.%N; }
# How long a command takes, in seconds.
took() {
  local start end
  start=$(now)
  "$@" >/dev/null
  end=$(now)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}
faster() { awk -v t="$1" -v f="$2" 'BEGIN { exit !(f == "" || t < f) }'; }
ours() { printf '%s\n' "$password" | "$cli" reg query --smb --user qadmin "\\\\$address\\HKLM\\SOFTWARE\\Microsoft" /s; }
samba() {
  rm -f "$work/export.reg"
  net -s "$work/empty.conf" rpc registry export 'HKLM\SOFTWARE\Microsoft' "$work/export.reg" -I "$address" \
    -U "qadmin%$password"
}

listed=$(ours | grep -c '^HKEY_LOCAL_MACHINE' || true)
samba
exported=$(grep -c '^\[' "$work/export.reg" || true)
# The fastest of three runs of each, taken in turns, so that a stray load spike or a slow
# stretch of a busy machine does not fall on one side only.
ours_s="" samba_s=""
for _ in 1 2 3; do
  t=$(took ours)
  if faster "$t" "$ours_s"; then ours_s=$t; fi
  t=$(took samba)
  if faster "$t" "$samba_s"; then samba_s=$t; fi
done
ratio=$(awk -v a="$ours_s" -v b="$samba_s" 'BEGIN { printf "%.2f", a / b }')
printf 'keys: %s listed by quorvane-cli, %s exported by net rpc registry export\n' "$listed" "$exported"
printf 'quorvane-cli reg query --smb /s: %.3f s\nnet rpc registry export:         %.3f s\nratio: %s (goal <= 1.5)\n' \
  "$ours_s" "$samba_s" "$ratio"
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.5) }' || { echo "too slow" >&2; exit 1; }
