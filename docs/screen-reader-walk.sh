#!/usr/bin/env bash
# Reads the program through AT-SPI as a screen reader does, under Xvfb with a
# session bus of its own: opens the PlantGrowth example, prints the tree of
# windows and views, moves in the sheet, runs 基本統計量 and Ｘ、Ｙの散布図 from
# the menus and reads the result, printing every focus, name, text and caret
# event heard on the way.
# Needs xvfb-run, dbus-run-session, at-spi2-core and python3-pyatspi (Debian).
# Usage: docs/screen-reader-walk.sh [path/to/dalvora]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../build/src/ui/dalvora}
if [ -z "${DALVORA_WALK_STAGE:-}" ]; then
  exec env DALVORA_WALK_STAGE=1 xvfb-run -a dbus-run-session -- "$0" "$program"
fi
# A scratch home: no recovery copy or recent files of yours ask questions first.
export HOME=$(mktemp -d) XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_CACHE_HOME= XDG_STATE_HOME=
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
/usr/bin/python3 "$here/screen-reader-walk.py" "$program" "$here/../examples/plantgrowth.dlv"
