#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, in four build trees:
#   build       the normal build, windows included (offscreen);
#   build-asan  everything again under AddressSanitizer + UBSan, windows included;
#   build-tsan  the cases that start threads (label "threads") under ThreadSanitizer;
#   build-fuzz  the fuzz targets (clang), each replaying its committed inputs once.
# JOBS sets how many compilers run at once (default: one per core), TEST_JOBS how many test
# cases (default 2: the smb cases start real Samba servers, whose logins time out when many
# cases crowd the machine).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export JOBS=${JOBS:-$(nproc)}
TEST_JOBS=${TEST_JOBS:-2}
run_tests() {  # run_tests DIR [ctest options...]
  local dir=$1; shift
  (cd "$dir" && ctest --output-on-failure -j "$TEST_JOBS" "$@")
}

bash scripts/build.sh build -DQUORVANE_WERROR=ON
run_tests build

# Line tables are enough for the sanitizers' reports and cost far less to build than full
# debug information.
bash scripts/build.sh build-asan -DQUORVANE_WERROR=ON -DQUORVANE_SANITIZE=ON -DQUORVANE_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan-system.supp \
  UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan

# Only the threaded suites are built here (tests/CMakeLists.txt).
BUILD_TARGET=threaded-tests bash scripts/build.sh build-tsan -DQUORVANE_WERROR=ON -DQUORVANE_TSAN=ON -DQUORVANE_GUI=OFF \
  -DQUORVANE_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" run_tests build-tsan -L threads

# A crash, a leak or undefined behaviour on any committed input fails its entry.
CC=clang CXX=clang++ BUILD_TARGET=fuzz-targets bash scripts/build.sh build-fuzz -DQUORVANE_WERROR=ON -DQUORVANE_FUZZ=ON \
  -DQUORVANE_GUI=OFF -DQUORVANE_BENCH=OFF
run_tests build-fuzz -L fuzz
