#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal build
# (with the windows, offscreen), the core under AddressSanitizer + UBSan, and the test
# cases that run threads (label "threads") under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

bash scripts/build.sh build -DQUORVANE_WERROR=ON
(cd build && ctest --output-on-failure -j 2)

bash scripts/build.sh build-asan -DQUORVANE_WERROR=ON -DQUORVANE_SANITIZE=ON -DQUORVANE_GUI=OFF -DQUORVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j 2)

# Only the programs that hold threaded cases are built here.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_WERROR=ON -DQUORVANE_TSAN=ON \
  -DQUORVANE_GUI=OFF -DQUORVANE_BENCH=OFF >/dev/null
cmake --build build-tsan -j "${JOBS:-$(nproc)}" --target threaded-tests
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --output-on-failure -j 2 -L threads)
