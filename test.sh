#!/usr/bin/env bash
# Sets everything up like run.sh, then runs every test (headless).
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j"$(nproc)"
