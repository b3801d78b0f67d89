#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and any named
# on the command line, only when missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev qt6-qpa-plugins libqt6svg6 libsqlite3-dev sqlite3 libsodium-dev libzip-dev libgtest-dev
    libbackward-cpp-dev libdw-dev
    fonts-dejavu-core breeze-icon-theme xvfb xauth
    libkainjow-mustache-dev qt6-pdf-dev poppler-utils hledger
    postgresql libpq-dev
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
