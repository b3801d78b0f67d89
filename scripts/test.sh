#!/usr/bin/env bash
# Sets up, builds and runs every test: once plain, once under AddressSanitizer
# and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen

scripts/build.sh build-rel -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd build-rel && ctest --output-on-failure)

scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DQUILL_SANITIZE=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure)
