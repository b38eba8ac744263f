#!/usr/bin/env bash
# Installs what is missing, builds the engine and its tests, and runs the whole suite headless:
# once in a normal build and once with the address and undefined-behaviour sanitizers.
# Usage: scripts/test.sh [--no-sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
sanitize=1
[ "${1:-}" = "--no-sanitize" ] && sanitize=0

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # No sound card and maybe no display: OpenAL's null driver and a virtual X server.
  ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== tests"
run_suite build
if [ "$sanitize" = 1 ]; then
  echo "== tests with address and undefined-behaviour sanitizers"
  run_suite build-sanitize -DVESK_SANITIZE=ON
fi

if [ "$sanitize" = 1 ]; then
  echo "== fuzzing the readers of outside files, briefly"
  scripts/fuzz.sh --brief
fi
