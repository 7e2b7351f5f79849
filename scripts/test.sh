#!/usr/bin/env bash
# Installs what is needed, builds, starts the local servers the tests talk to
# (all on 127.0.0.1) and runs every test. Exits non-zero on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${KORVA_BUILD_DIR:-$top/build}

cleanup() { "$top/scripts/fbserver.sh" stop || true; }
trap cleanup EXIT
while IFS='=' read -r k v; do export "$k=$v"; done < <("$top/scripts/fbserver.sh" start)

export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --timeout 600 -j"$(nproc)" "$@"
