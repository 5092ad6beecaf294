#!/usr/bin/env bash
# Renders the PNG icons of every hicolor size from the two SVG drawings.
# Needs rsvg-convert (Debian: librsvg2-bin). The PNGs are kept in the
# repository, so building and installing never needs this script.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256 512; do
  for kind in apps/dalvora mimetypes/application-x-dalvora-workbook; do
    out="hicolor/${size}x${size}/${kind}.png"
    mkdir -p "$(dirname "$out")"
    rsvg-convert -w "$size" -h "$size" "$(basename "$kind").svg" -o "$out"
  done
done
