#!/usr/bin/env bash
# Makes the example workbooks (*.dlv) from the CSV files with dalvora-batch,
# setting the groups and the two-factor grid that each analysis needs.
# Usage: examples/make-workbooks.sh [path/to/dalvora-batch]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
batch=$(realpath "${1:-$here/../build/tools/dalvora-batch}")
cd "$here"

workbook() {  # workbook NAME [OPTIONS...]: NAME.csv -> NAME.dlv
  local name=$1
  shift
  "$batch" "$@" --save "$name.dlv" "$name.csv" >/dev/null
}

# Paired t test: X = column 1, Y = column 2, the defaults.
workbook sleep
# One-way analysis of variance: the three groups.
workbook plantgrowth --groups 1,2,3
# Two-way analysis of variance with repetition: supplement (A) by dose (B).
workbook toothgrowth --grid A1B1=1,A1B2=2,A1B3=3,A2B1=4,A2B2=5,A2B3=6 \
  --names-a アスコルビン酸,オレンジジュース --names-b 0.5mg/日,1mg/日,2mg/日
# Chi-square test: the 2 x 2 table sits in C1R1-C2R2 (select it before the test).
workbook twins
