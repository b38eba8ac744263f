#!/usr/bin/env bash
# The long runs, each on virtual X displays of its own and OpenAL's null driver:
#   1. the scripted end-to-end session of the real program, built with the address, leak and
#      undefined-behaviour sanitizers: no report from start to exit;
#   2. 50 full-screen toggles in one run, in the sanitizer build: no GL error, and every shader
#      and texture holds an object of the current context after each;
#   3. the real program left running for half an hour with a player's input every few seconds,
#      its resident memory sampled every minute: flat after the warm-up (its slope is printed); at
#      the same time the same run in the sanitizer build, for its reports and leak check.
# scripts/test.sh runs a short form of each (one minute, 5 toggles). This prints each run's last
# figures and keeps the runs' folders in build-soak/.
# Usage: scripts/soak.sh [minutes]     (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
toggles=50

scripts/install-deps.sh
for dir in build build-sanitize; do
  extra=()
  [ "$dir" = build-sanitize ] && extra=(-DVESK_SANITIZE=ON)
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
  cmake --build "$dir" -j "$(nproc)" --target dewpot game_tests game_end_to_end game_soak >/dev/null
done
root=$PWD

# The test programs' own environment (tests/CMakeLists.txt), with the sanitizers' settings that
# the build folder holds.
export ALSOFT_DRIVERS=null
export VESK_TEST_SOURCE_DIR=$root
while IFS= read -r setting; do
  export "$setting"
done <build-sanitize/sanitizer-env
out=$root/build-soak
rm -rf "$out"
mkdir -p "$out"/{end-to-end,toggles,soak,soak-sanitized}

# Runs a test program in its folder; its output goes to output.txt there.
run() {
  local folder=$1
  shift
  (cd "$out/$folder" && "$@" >output.txt 2>&1)
}

status=0
echo "== the end-to-end session in the sanitizer build"
run end-to-end "$root/build-sanitize/tests/game_end_to_end" || status=1
tail -n 1 "$out/end-to-end/output.txt"

echo "== $toggles full-screen toggles in the sanitizer build"
VESK_TOGGLES=$toggles run toggles "$root/build-sanitize/tests/game_tests" --gtest_filter='FullScreenToggles*' || status=1
grep -h "full-screen toggles" "$out/toggles/output.txt" || true
tail -n 1 "$out/toggles/output.txt"

echo "== the game for $minutes minutes with input, in both builds at once"
# Under the address sanitizer the heap holds freed blocks back for a while, so only the ordinary
# build's memory is judged (game_soak knows its build); the sanitizer build's run is judged by its
# reports.
VESK_SOAK_MINUTES=$minutes run soak "$root/build/tests/game_soak" &
plain=$!
VESK_SOAK_MINUTES=$minutes run soak-sanitized "$root/build-sanitize/tests/game_soak" &
sanitized=$!
wait "$plain" || status=1
wait "$sanitized" || status=1
for folder in soak soak-sanitized; do
  echo "-- $folder"
  cat "$out/$folder/soak/soak.txt" 2>/dev/null || true
  tail -n 1 "$out/$folder/output.txt"
done

echo "== machine: $(nproc) cores, $(free -g | awk '/^Mem:/ {print $2}') GiB of memory," \
  "$(xvfb-run -a glxinfo -B 2>/dev/null | sed -n 's/^ *OpenGL renderer string: //p')"
exit $status
