#!/usr/bin/env bash
# Installs what is needed, builds, starts the local servers the tests talk to
# (all on 127.0.0.1) and runs every test. Exits non-zero on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${KORVA_BUILD_DIR:-$top/build}

# The Firebird server of this run: its own instance, port and folder (see fbserver.sh), so
# that two runs on one machine do not meet; stopping it removes its databases.
fbenv=""
cleanup() {
  if [ -n "${KORVA_FBSERVER_STATE:-}" ] && [ -n "$fbenv" ]; then
    "$top/scripts/fbserver.sh" stop "$KORVA_FBSERVER_STATE" || true
  fi
}
trap cleanup EXIT
fbenv=$("$top/scripts/fbserver.sh" start)
while IFS='=' read -r k v; do export "$k=$v"; done <<< "$fbenv"

export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --timeout 600 -j"$(nproc)" "$@"
