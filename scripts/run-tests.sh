#!/usr/bin/env bash
# Runs every test of a built tree, one ctest entry per test spread over the
# cores, then lists the slowest: scripts/run-tests.sh BUILD_DIR [ctest options]
# The "server." entries keep their offices on a throwaway PostgreSQL cluster
# started here and stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
log=$dir/Testing/ctest-output.log
mkdir -p "$(dirname "$log")"
export QT_QPA_PLATFORM=offscreen
cluster=$(mktemp -d /tmp/quill-pg.XXXXXX)
trap 'scripts/pg-cluster.sh stop "$cluster"' EXIT
QUILL_TEST_SERVER=$(scripts/pg-cluster.sh start "$cluster")
export QUILL_TEST_SERVER
status=0
(cd "$dir" && ctest -j"$(nproc)" --output-on-failure "$@") 2>&1 | tee "$log" || status=$?
scripts/slowest-tests.sh "$log" 10
exit "$status"
