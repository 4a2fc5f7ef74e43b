#!/usr/bin/env bash
# Builds the Debian package: scripts/package.sh [DIR] (default build-package), then
# `apt-get install ./DIR/quorvane_*.deb` installs it.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}
bash scripts/build.sh "$dir" -DCMAKE_INSTALL_PREFIX=/usr -DQUORVANE_BENCH=OFF
(cd "$dir" && cpack -G DEB)
