#!/usr/bin/env bash
# Installs what is missing, builds the engine and its tests, and runs the whole suite headless:
# once in a normal build and once with the address and undefined-behaviour sanitizers. Before the
# first build it checks that the install list brings every package whose headers the build reads.
# Usage: scripts/test.sh [--no-sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
sanitize=1
[ "${1:-}" = "--no-sanitize" ] && sanitize=0

configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

run_suite() {
  local dir=$1
  cmake --build "$dir" -j "$jobs"
  # No sound card and maybe no display: OpenAL's null driver and a virtual X server.
  ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

configure build
# Before building: a header of a package that the install list does not bring would build here
# and fail on a fresh machine.
echo "== package check"
scripts/check-packages.sh build
scripts/check-packages-test.sh build

echo "== tests"
run_suite build
if [ "$sanitize" = 1 ]; then
  echo "== tests with address and undefined-behaviour sanitizers"
  configure build-sanitize -DVESK_SANITIZE=ON
  run_suite build-sanitize
fi

if [ "$sanitize" = 1 ]; then
  echo "== fuzzing the readers of outside files, briefly"
  scripts/fuzz.sh --brief
fi
