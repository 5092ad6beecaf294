#!/usr/bin/env bash
# Makes the README's two example figures with dalvora-batch (no display
# needed): the sleep data's scatter plot with its regression line, and the
# tooth growth means of the two-factor design.
# Usage: docs/make-figures.sh [path/to/dalvora-batch]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
batch=$(realpath "${1:-$here/../build/tools/dalvora-batch}")
examples="$here/../examples"

"$batch" --figure 103 --curve 0 --dpi 150 --out "$here/figure-scatter.png" "$examples/sleep.dlv"
"$batch" --figure 129 --dpi 150 --out "$here/figure-groups.png" "$examples/toothgrowth.dlv"
# The same at a journal's single column, 80 x 60 mm.
"$batch" --figure 129 --size 80,60 --dpi 300 --out "$here/figure-groups-80x60.png" "$examples/toothgrowth.dlv"
