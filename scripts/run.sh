#!/usr/bin/env bash
# Builds and starts the desktop program (arguments go to it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build=${DALVORA_BUILD_DIR:-build}
if [ -x "$build/src/ui/dalvora" ]; then
  exec "$build/src/ui/dalvora" "$@"
fi
exec "$build/tools/dalvora-batch" --help
