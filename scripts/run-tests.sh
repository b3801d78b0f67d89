#!/usr/bin/env bash
# Runs every test of a built tree, one ctest entry per test spread over the
# cores, then lists the slowest: scripts/run-tests.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
log=$dir/Testing/ctest-output.log
mkdir -p "$(dirname "$log")"
export QT_QPA_PLATFORM=offscreen
status=0
(cd "$dir" && ctest -j"$(nproc)" --output-on-failure) 2>&1 | tee "$log" || status=$?
scripts/slowest-tests.sh "$log" 10
exit "$status"
