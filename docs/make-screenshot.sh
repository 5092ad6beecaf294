#!/usr/bin/env bash
# Takes the README's screenshots of the desktop program under Xvfb: the sheet
# with the PlantGrowth example opened through ﾌｧｲﾙ → 開く, and the result view
# after its one-way analysis of variance with Tukey's comparisons.
# Needs xvfb-run, openbox (a window manager, for the frame), xdotool and
# import (imagemagick), all from Debian.
# Usage: docs/make-screenshot.sh [path/to/dalvora]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/src/ui/dalvora}")
example=$(realpath "$here/../examples/plantgrowth.dlv")

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x680x24" "$0" "$program"
fi

openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$program" >/dev/null 2>&1 &
app=$!
trap 'kill $app $wm 2>/dev/null || true' EXIT
sleep 3
xdotool search --sync --name '^Dalvora' windowactivate --sync >/dev/null

# ﾌｧｲﾙ → 開く, the file name typed into the dialog.
xdotool key alt+f
sleep 0.4
xdotool key o
sleep 1.2
xdotool type --delay 10 "$example"
xdotool key Return
sleep 1.2
import -window root "$here/screenshot.png"

# 統計 → 一元配置: tick Tukey's method (its box sits at a fixed place in the
# dialog's client area) and press OK with Enter.
xdotool key alt+s
sleep 0.4
xdotool key o
sleep 1.2
eval "$(xdotool getactivewindow getwindowgeometry --shell)"
xdotool mousemove $((X + 73)) $((Y + 72)) click 1
sleep 0.3
xdotool key Return
sleep 1.2
xdotool mousemove 0 0
import -window root "$here/screenshot-results.png"
