#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages the build
# needs when they are missing, then builds (Release, all cores) and makes the
# program folder build/shop/.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libsqlite3-dev qt6-charts-dev qt6-serialport-dev
    qt6-tools-dev-tools libgl-dev libqt6opengl6-dev qt6-translations-l10n
    libfreexl-dev libxlsxwriter-dev libcups2-dev zlib1g-dev
    fonts-noto-cjk poppler-utils
    python3-xlwt
    unzip
    xvfb xauth
    socat python3-gammu
)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi

# Options (test.sh passes them; run.sh none):
#   --warnings-as-errors  a compiler warning stops the build
#   --sanitize            the address and undefined-behaviour checks, built
#                         into build-sanitize/ instead of build/
BUILD=build
OPTIONS=(-DCMAKE_BUILD_TYPE=Release -DSHOP_WARNINGS_AS_ERRORS=OFF -DSHOP_SANITIZE=OFF)
for arg in "$@"; do
    case "$arg" in
        --warnings-as-errors) OPTIONS+=(-DSHOP_WARNINGS_AS_ERRORS=ON) ;;
        --sanitize) BUILD=build-sanitize; OPTIONS+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHOP_SANITIZE=ON) ;;
        *) echo "setup.sh: unknown option $arg" >&2; exit 2 ;;
    esac
done
cmake -S . -B "$BUILD" "${OPTIONS[@]}"
cmake --build "$BUILD" -j"$(nproc)"
