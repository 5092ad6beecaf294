#!/usr/bin/env bash
# Renders the PNG icons of every hicolor size from the SVG drawings (a plainer
# drawing of each for the sizes below 32).
# Needs rsvg-convert (Debian: librsvg2-bin). The PNGs are kept in the
# repository, so building and installing never needs this script.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256 512; do
  for kind in apps/dalvora mimetypes/application-x-dalvora-workbook; do
    out="hicolor/${size}x${size}/${kind}.png"
    mkdir -p "$(dirname "$out")"
    drawing="$(basename "$kind").svg"
    # Below 32 pixels the detail of the big drawing turns to mush: a plainer one.
    [ "$size" -lt 32 ] && drawing="$(basename "$kind")-small.svg"
    rsvg-convert -w "$size" -h "$size" "$drawing" -o "$out"
  done
done
