#!/usr/bin/env bash
# Configures and builds into ./build (Ninja, ccache when present).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVA_BUILD_DIR:-$top/build}
# KORVA_BENCH=OFF leaves the benchmarks out (the test command does: no test runs them).
# KORVA_DEBUG_INFO=OFF compiles without debug information: taken when the build folder is
# made, or when given and different from the folder's.
bench=${KORVA_BENCH:-ON}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${KORVA_BUILD_TYPE:-RelWithDebInfo} \
    -DKORVA_BENCH="$bench" -DKORVA_DEBUG_INFO="${KORVA_DEBUG_INFO:-ON}"
elif ! grep -qx "KORVA_BENCH:BOOL=$bench" "$build/CMakeCache.txt" \
  || { [ -n "${KORVA_DEBUG_INFO:-}" ] && ! grep -qx "KORVA_DEBUG_INFO:BOOL=$KORVA_DEBUG_INFO" "$build/CMakeCache.txt"; }; then
  cmake -S "$top" -B "$build" -DKORVA_BENCH="$bench" ${KORVA_DEBUG_INFO:+-DKORVA_DEBUG_INFO="$KORVA_DEBUG_INFO"}
fi
jobs=${KORVA_JOBS:-$(nproc)}
# Each compile of a Qt unit takes up to about 1 GiB; keep within the machine's memory.
mem_gb=$(awk '/MemAvailable/ {print int($2/1048576)}' /proc/meminfo)
[ "$mem_gb" -lt "$jobs" ] && jobs=$(( mem_gb > 1 ? mem_gb : 1 ))
# KORVA_BUILD_TARGETS: only these targets (space-separated), else everything.
# shellcheck disable=SC2086
cmake --build "$build" ${KORVA_BUILD_TARGETS:+--target $KORVA_BUILD_TARGETS} -- -j"$jobs"
