#!/usr/bin/env bash
# Sets up, builds and starts Quill on a data directory (default: ~/quill-data).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build-rel -DCMAKE_BUILD_TYPE=RelWithDebInfo
data=${1:-$HOME/quill-data}
[ $# -gt 0 ] && shift
mkdir -p "$data"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting under a virtual X server." >&2
    exec xvfb-run -a build-rel/quill --data "$data" "$@"
fi
exec build-rel/quill --data "$data" "$@"
