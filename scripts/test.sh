#!/usr/bin/env bash
# Installs what is needed, builds, starts the local servers the tests talk to
# (all on 127.0.0.1) and runs every test. Exits non-zero on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build=${KORVA_BUILD_DIR:-$top/build}
# A new build folder is made without debug information (half the compile time); an existing
# one keeps what it was made with.
if [ ! -f "$build/build.ninja" ]; then export KORVA_DEBUG_INFO=${KORVA_DEBUG_INFO:-OFF}; fi
KORVA_BENCH=${KORVA_BENCH:-OFF} "$top/scripts/build.sh"

# The Firebird server of this run: its own instance, port and folder (see fbserver.sh), so
# that two runs on one machine do not meet; stopping it removes its databases.
# The tests' databases (and the server's folder) live in a folder of this run, removed at the
# end: in memory where the machine has room for it (commits then cost no disk flushes, which
# is most of the time of the database tests), else under the usual temporary folder.
run_base=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ] \
   && [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt $((4 * 1024 * 1024)) ]; then
  run_base=/dev/shm
fi
run_tmp=$(mktemp -d "$run_base/korva-tests.XXXXXX")
chmod 755 "$run_tmp"
export TMPDIR=$run_tmp

fbenv=""
cleanup() {
  if [ -n "${KORVA_FBSERVER_STATE:-}" ] && [ -n "$fbenv" ]; then
    "$top/scripts/fbserver.sh" stop "$KORVA_FBSERVER_STATE" || true
  fi
  rm -rf "$run_tmp"
}
trap cleanup EXIT
fbenv=$("$top/scripts/fbserver.sh" start)
while IFS='=' read -r k v; do export "$k=$v"; done <<< "$fbenv"

export QT_QPA_PLATFORM=offscreen
# Where the tests find the stand-in servers, schemas and sample files of the project.
export KORVA_SOURCE_DIR=$top
cd "$build"
# A new build folder has no times of an earlier run, and CTest then starts the tests in the
# order they were declared: the longest, started last, ran alone at the end. The times kept
# with the tests (of the tests that take more than a second and a half) let it start those
# first; a later run keeps its own.
costs=Testing/Temporary/CTestCostData.txt
if [ ! -f "$costs" ] && [ -f "$top/tests/ctest-costs.txt" ]; then
  mkdir -p Testing/Temporary
  { cat "$top/tests/ctest-costs.txt"; echo "---"; } > "$costs"
fi
ctest --output-on-failure --timeout 600 -j"${KORVA_JOBS:-$(nproc)}" "$@"
