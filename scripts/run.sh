#!/usr/bin/env bash
# Builds and starts the desktop program (arguments go to it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build=${DALVORA_BUILD_DIR:-build}
program="$build/src/ui/dalvora"
if [ ! -x "$program" ]; then
  echo "run.sh: $program was not built (is qt6-base-dev installed?)" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display; start it under a desktop session or xvfb-run" >&2
fi
exec "$program" "$@"
