#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages that are
# missing (run.sh those of the program, test.sh the test tools too), then
# builds (Release, all cores) and makes the program folder build/shop/.
set -euo pipefail
cd "$(dirname "$0")"

# What the program needs to be built and to run (run.sh).
PROGRAM_PACKAGES=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libsqlite3-dev qt6-charts-dev qt6-serialport-dev
    libgl-dev libqt6opengl6-dev qt6-translations-l10n
    libgsf-1-dev libxlsxwriter-dev libcups2-dev zlib1g-dev
    fonts-noto-cjk
)
# What only the tests use besides (test.sh): the text of PDF files, workbooks
# of the old format and the files inside a new one, a display for trying the
# program headless, a stand-in modem on a pseudo-terminal.
TEST_PACKAGES=(
    poppler-utils
    python3-xlwt
    unzip
    xvfb xauth
    socat python3-gammu
)

# Options:
#   --program   builds only what the program folder needs (run.sh); without
#               it every test program is built too (test.sh)
#   --sanitize  the address and undefined-behaviour checks, built into
#               build-sanitize/ instead of build/
# run.sh and test.sh configure build/ alike (a compiler warning stops the
# build), so switching from one command to the other rebuilds nothing. Should
# a compiler newer than Debian 12's warn where ours does not, run.sh builds
# again without stopping at warnings rather than keep a shop from its program.
BUILD=build
TARGETS=()
OPTIONS=(-DCMAKE_BUILD_TYPE=Release -DSHOP_WARNINGS_AS_ERRORS=ON -DSHOP_SANITIZE=OFF)
PROGRAM_ONLY=0
for arg in "$@"; do
    case "$arg" in
        --program) PROGRAM_ONLY=1; TARGETS=(--target program_folder resource_files) ;;
        --sanitize) BUILD=build-sanitize; OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHOP_WARNINGS_AS_ERRORS=ON -DSHOP_SANITIZE=ON) ;;
        *) echo "setup.sh: unknown option $arg" >&2; exit 2 ;;
    esac
done
PACKAGES=("${PROGRAM_PACKAGES[@]}")
[ "$PROGRAM_ONLY" = 1 ] || PACKAGES+=("${TEST_PACKAGES[@]}")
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

# ccache, when installed, makes a rebuild of unchanged files cheap.
if command -v ccache >/dev/null; then
    OPTIONS+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD" "${OPTIONS[@]}"
if ! cmake --build "$BUILD" -j"$(nproc)" "${TARGETS[@]}"; then
    [ "$PROGRAM_ONLY" = 1 ] || exit 1
    echo "setup.sh: the build stopped; building the program again without stopping at warnings" >&2
    cmake -S . -B "$BUILD" -DSHOP_WARNINGS_AS_ERRORS=OFF
    cmake --build "$BUILD" -j"$(nproc)" "${TARGETS[@]}"
fi
