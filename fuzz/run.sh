#!/usr/bin/env bash
# Builds the fuzz targets with clang 14 (ASan + UBSan) in a build directory of
# their own and runs each for FUZZ_SECONDS (default 60), all at once.
# A failing input is left in $build/fuzz-artifacts/<target>/; once the fault is
# mended, keep the input in fuzz/regressions/<target>/ so the tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
build=${DALVORA_FUZZ_BUILD_DIR:-build-fuzz}
workers=${FUZZ_WORKERS:-1}
targets=(${FUZZ_TARGETS:-datafile textimport paste cp932 analyses report figure})
declare -A max_len=([datafile]=20000 [textimport]=8192 [paste]=8192 [cp932]=4096 [analyses]=20000 [report]=10000 [figure]=20000)

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDALVORA_BUILD_FUZZ=ON -DDALVORA_BUILD_UI=OFF -DDALVORA_BUILD_TESTS=OFF -DDALVORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

root=$PWD
pids=()
for t in "${targets[@]}"; do
  # One folder per target: libFuzzer writes its job logs into the current folder.
  run="$root/$build/fuzz-run/$t"
  mkdir -p "$run/corpus" "$run/artifacts"
  rm -f "$run"/*.log
  parallel=()
  [ "$workers" -gt 1 ] && parallel=(-jobs="$workers" -workers="$workers")
  # New inputs go to the first folder; the repository's corpora are only read.
  (cd "$run" && LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp:print_suppressions=0" exec "$root/$build/fuzz/fuzz_$t" -max_total_time="$seconds" -malloc_limit_mb=64 \
     -rss_limit_mb=2048 -max_len="${max_len[$t]}" -timeout=10 -print_final_stats=1 "${parallel[@]}" \
     -artifact_prefix="$run/artifacts/" \
     "$run/corpus" "$root/fuzz/corpus/$t" "$root/fuzz/regressions/$t") >"$run/run.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  run="$root/$build/fuzz-run/$t"
  if ! wait "${pids[$i]}" || [ -n "$(ls -A "$run/artifacts")" ]; then
    echo "fuzz_$t FAILED: see $run/*.log and $run/artifacts/" >&2
    status=1
  fi
  runs=$(cat "$run"/*.log | grep -h "^stat::number_of_executed_units" | awk '{s+=$2} END {print s+0}')
  echo "fuzz_$t: $runs executions in ${seconds}s with $workers worker(s)"
done
exit $status
