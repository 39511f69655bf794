#!/usr/bin/env bash
# Sets everything up like run.sh, then runs every test (headless). A compiler
# warning fails the build here.
#   ./test.sh             the normal build in build/
#   ./test.sh --sanitize  the same tests built with the address and
#                         undefined-behaviour sanitizers, in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
    "") ./setup.sh; BUILD=build ;;
    --sanitize)
        ./setup.sh --sanitize; BUILD=build-sanitize
        # A finding ends the test program with an error. The leaks Qt's own
        # code leaves are listed in tests/sanitizer/leaks.supp. To trace a
        # leak through Qt's frames, run its test with fast_unwind_on_malloc=0.
        # intercept_tls_get_addr=0: the leak checker of Debian 12's compiler
        # can crash at exit reading a bogus range of a plugin's thread-local
        # storage ("Tracer caught signal 11"); that storage is not scanned.
        export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0
        export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
        export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/leaks.supp:print_suppressions=0"
        # Each killed restore starts a checked child program, which is slow
        # here; the normal build runs the full 200.
        export SHOP_RESTORE_KILLS=40
        ;;
    *) echo "usage: ./test.sh [--sanitize]" >&2; exit 2 ;;
esac
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)"
