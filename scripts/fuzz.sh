#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang (address and undefined-behaviour sanitizers)
# and runs each one over its seed corpus and its regression files.
# Usage: scripts/fuzz.sh [--brief | SECONDS] [HARNESS...]
#   --brief   what scripts/test.sh runs: a few seconds each, all at once, with a fixed seed so
#             that a run finds the same things on every machine;
#   SECONDS   seconds per harness, one after the other, with a fresh seed (default 300).
# A finding stops with the harness's report; its input is kept under build-fuzz/findings/<name>/.
# Once the reader is mended, copy the input to fuzz/regressions/<name>/, where the ordinary suite
# replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

brief=0
seconds=300
if [ "${1:-}" = "--brief" ]; then
  brief=1
  seconds=4
  shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVESK_FUZZ=ON -DVESK_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzz_harnesses

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for source in fuzz/*Fuzz.cpp; do
    harnesses+=("$(basename "$source" .cpp)")
  done
fi

# The sanitizers' settings of the suite, as the build folder holds them.
while IFS= read -r setting; do
  export "$setting"
done <build-fuzz/sanitizer-env

# run <harness>: fuzzes it, keeping new inputs and findings under build-fuzz/findings/<harness>/.
# Every path given to the harness is absolute: a harness may work in a folder of its own.
run() {
  local name=$1 findings=$PWD/build-fuzz/findings/$1 seed=0
  [ "$brief" = 1 ] && seed=1
  # A brief run starts from the committed inputs alone, so that it goes the same way every time.
  [ "$brief" = 1 ] && rm -rf "$findings/corpus"
  mkdir -p "$findings/corpus" fuzz/regressions/"$name"
  if build-fuzz/fuzz/"$name" -max_total_time="$seconds" -seed="$seed" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/" \
      "$findings/corpus" "$PWD/fuzz/corpus/$name" "$PWD/fuzz/regressions/$name" >"$findings/log" 2>&1; then
    echo "$name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$findings/log" | grep -o '[0-9]*$') runs, nothing found"
  else
    echo "$name: FOUND A FAULT (input kept in $findings/):"
    tail -n 60 "$findings/log"
    return 1
  fi
}

status=0
if [ "$brief" = 1 ]; then
  pids=()
  for name in "${harnesses[@]}"; do
    run "$name" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || status=1
  done
else
  for name in "${harnesses[@]}"; do
    run "$name" || status=1
  done
fi
exit $status
