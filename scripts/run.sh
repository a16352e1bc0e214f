#!/usr/bin/env bash
# Installs what is missing, builds, and starts kelvara on its simulated
# instrument. Extra arguments go to kelvara.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target kelvara kelvara-sim
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display: starting under xvfb-run (nothing will be visible)." >&2
  exec xvfb-run -a -s "-screen 0 1920x1080x24" build/kelvara --simulate "$@"
fi
exec build/kelvara --simulate "$@"
