#!/usr/bin/env bash
# Builds into its own folder (build-sanitize) with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the tests there as scripts/test.sh does: its own Firebird test server, further
# arguments to ctest (`./scripts/sanitize.sh -R '^FormBase\.'` for a subset). Not part of CI.
#
# A sanitizer report fails the test that made it: undefined behaviour and memory errors stop the
# test binary on the spot, leaks are reported when it ends. The leak suppressions
# (sanitize-suppressions.txt) name only the Firebird client library's own allocations.
#
# KORVA_SANITIZE_TARGETS: the targets to build (say "test_shell_base test_sales"), for a subset
# run without building every test binary; default: everything. KORVA_SANITIZE_BUILD_DIR: the
# build folder (default build-sanitize).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVA_SANITIZE_BUILD_DIR:-$top/build-sanitize}
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f "$build/build.ninja" ]; then
  "$top/scripts/install-deps.sh"
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVA_BENCH=OFF -DKORVA_DEBUG_INFO=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
fi
# Firebird's engine and the Qt libraries are not instrumented: allocations and frees that cross
# them are not mismatches the program makes.
# intercept_tls_get_addr=0: GCC 12's libasan records each dynamic TLS block (the thread-local
# variables of a library loaded with dlopen, here the Firebird engine's) by guessing its bounds
# from a header glibc 2.19 put before it. glibc 2.36 allocates the block with ASan's own malloc,
# so when the block happens to start 16 bytes past a page boundary the "header" it reads is
# ASan's chunk header, and at exit the leak checker scans a made-up range (say 0x483 to
# 0x2800001585) and dies in its own scan ("Tracer caught signal 11 ... LeakSanitizer has
# encountered a fatal error", ASAN_OPTIONS=verbosity=2 shows "glibc >=2.19 suspected" with such
# a range). Whether it happens depends only on where the allocator puts that block, which is why
# a test dies under ctest and not by hand. Without the interception the blocks are still found:
# glibc keeps them in the thread's table of TLS blocks, which the thread control block points to,
# and the leak checker scans that as the thread's TLS, so no leak is lost or made up.
export ASAN_OPTIONS="detect_leaks=1:alloc_dealloc_mismatch=0:detect_odr_violation=0:abort_on_error=0:intercept_tls_get_addr=0:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$top/scripts/sanitize-suppressions.txt:print_suppressions=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export KORVA_BUILD_TARGETS=${KORVA_SANITIZE_TARGETS:-}
KORVA_BUILD_DIR="$build" KORVA_BENCH=OFF exec "$top/scripts/test.sh" "$@"
