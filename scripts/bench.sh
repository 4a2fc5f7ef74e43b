#!/usr/bin/env bash
# Builds in release mode and runs every benchmark program: scripts/bench.sh [FILTER]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_TYPE=Release bash scripts/build.sh build-bench
for b in build-bench/bench/bench_*; do
  [ -x "$b" ] || continue
  case "$(basename "$b")" in *"${1:-}"*) ;; *) continue ;; esac
  echo "== $(basename "$b")"
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$b"  # the window benchmarks need no display
done
# The smb backend's registry walk beside Samba's own client, when a test server can run here.
if [[ -z ${1:-} || smb-registry-walk == *"$1"* ]] && [[ $(id -u) == 0 && -x build-bench/quorvane-cli ]] &&
  command -v smbd >/dev/null && grep -q 'QUORVANE_SMB:BOOL=ON' build-bench/CMakeCache.txt; then
  echo "== smb-registry-walk"
  bash bench/smb-registry-walk.sh build-bench
fi
