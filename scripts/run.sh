#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program on its embedded database
# (created on the first start beside the program).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${KORVA_BUILD_DIR:-$top/build}
cd "$build/bin"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1366x768x24" ./KORVA_Eventos
fi
exec ./KORVA_Eventos
