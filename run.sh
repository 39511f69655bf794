#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine and starts the program from
# its program folder build/shop/.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh --program
exec build/shop/shop "$@"
