#!/usr/bin/env bash
# Takes the README's screenshots of the desktop program under Xvfb: the sheet
# with the PlantGrowth example opened through ﾌｧｲﾙ → 開く, and the result view
# after its one-way analysis of variance with Tukey's comparisons.
# Needs xvfb-run, openbox (a window manager, for the frame), xdotool and
# import (imagemagick), all from Debian.
# Usage: docs/make-screenshot.sh [path/to/dalvora]
#
# The example is opened from ~/Documents of a user "user", so that the
# window title reads Dalvora-/home/user/Documents/plantgrowth.dlv and shows
# nothing of the machine that took it: the script runs itself again in a
# private mount namespace (unshare, as an ordinary user too where user
# namespaces are allowed) with an empty /home of its own. Where that is not
# possible it falls back to a scratch home in /tmp. The program finds no
# settings there, so no recent files of yours show in the pictures.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${DALVORA_SHOT_STAGE:-}" ]; then
  # The program and the example are copied out first, as the private /home
  # hides a build that lives under /home.
  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' EXIT
  cp "$(realpath "${1:-$here/../build/src/ui/dalvora}")" "$stage/dalvora"
  cp "$here/../examples/plantgrowth.dlv" "$stage/plantgrowth.dlv"
  export DALVORA_SHOT_STAGE=$stage DALVORA_SHOT_DOCS=$here
  if unshare -rm true 2>/dev/null; then
    unshare -rm sh -c 'mount -t tmpfs tmpfs /home && HOME=/home/user exec "$0"' "$0"
  else
    HOME=$stage/home/user "$0"
  fi
  exit
fi

if [ -z "${DISPLAY:-}" ]; then
  mkdir -p "$HOME/Documents"
  cp "$DALVORA_SHOT_STAGE/plantgrowth.dlv" "$HOME/Documents/"
  export XDG_CONFIG_HOME=$HOME/.config
  exec xvfb-run -a -s "-screen 0 1024x680x24" "$0"
fi
here=$DALVORA_SHOT_DOCS
program=$DALVORA_SHOT_STAGE/dalvora
example=$HOME/Documents/plantgrowth.dlv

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
