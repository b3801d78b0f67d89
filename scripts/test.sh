#!/usr/bin/env bash
# Sets up, builds once and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build-rel -DCMAKE_BUILD_TYPE=RelWithDebInfo
scripts/run-tests.sh build-rel
