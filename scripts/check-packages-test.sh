#!/usr/bin/env bash
# Tests scripts/check-packages.sh: on a small made-up project whose one unit reads the XRandR header
# (a header libglfw3-dev only recommends), and on the real build, where a package list without
# libxrandr-dev must fail naming it and nothing else.
# Usage: scripts/check-packages-test.sh [<build folder>]
#   With a build folder, also checks the real build (reusing the headers that the check's last run
#   on it collected). Needs the packages of scripts/install-deps.sh installed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
check="$here/check-packages.sh"
failures=0

fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
project="$fixture/project"
elsewhere="$fixture/elsewhere"
mkdir -p "$project/src" "$project/build" "$elsewhere"
printf '#pragma once\n' >"$project/src/local.h"
printf '#pragma once\n' >"$elsewhere/stray.h"
printf '#include "local.h"\n#include <cstdio>\n#include <X11/extensions/Xrandr.h>\n' >"$project/src/xrandr.cpp"
printf '#include "stray.h"\n' >"$project/src/stray.cpp"
printf '#include <no/such/header.h>\n' >"$project/src/broken.cpp"

compiler=$(command -v c++ || command -v g++)
# One unit given as a command line, one as an argument array: the two forms a database may hold.
database() { # the units' names
  local first=1
  echo "["
  for unit in "$@"; do
    [ "$first" = 1 ] || echo ","
    first=0
    case "$unit" in
      nowhere) printf '{"directory": "%s", "arguments": ["%s", "-o", "x.o", "-c", "%s"], "file": "%s"}\n' \
        "$fixture/no-such-folder" "$compiler" "$project/src/xrandr.cpp" "$project/src/nowhere.cpp" ;;
      xrandr) printf '{"directory": "%s", "command": "%s -I%s -o x.o -c %s", "file": "%s"}\n' \
        "$project/build" "$compiler" "$project/src" "$project/src/xrandr.cpp" "$project/src/xrandr.cpp" ;;
      *) printf '{"directory": "%s", "arguments": ["%s", "-I%s", "-o", "%s.o", "-c", "%s"], "file": "%s"}\n' \
        "$project/build" "$compiler" "$elsewhere" "$unit" "$project/src/$unit.cpp" "$project/src/$unit.cpp" ;;
    esac
  done
  echo "]"
}

# expect <case> <units> <packages> <status> [<text the output must hold>...] [!<text it must not>...]
expect() {
  local name=$1 units=$2 packages=$3 status=$4
  shift 4
  # shellcheck disable=SC2086 # the units are words
  database $units >"$project/build/compile_commands.json"
  local output actual=0
  output=$("$check" --source "$project" --packages "$packages" "$project/build" 2>&1) || actual=$?
  local wrong=""
  [ "$actual" = "$status" ] || wrong="exit status $actual, expected $status"
  for text in "$@"; do
    case "$text" in
      !*) if grep -qF -- "${text#!}" <<<"$output"; then wrong+="${wrong:+; }says \"${text#!}\""; fi ;;
      *) if ! grep -qF -- "$text" <<<"$output"; then wrong+="${wrong:+; }does not say \"$text\""; fi ;;
    esac
  done
  if [ -n "$wrong" ]; then
    failures=$((failures + 1))
    echo "FAIL: $name: $wrong. Its output:"
    sed 's/^/    /' <<<"$output"
  else
    echo "ok: $name"
  fi
}

expect "the package of the header listed" xrandr "libxrandr-dev" 0 "all installed"
expect "the compiler's and the C library's headers need no listing" xrandr "libxrandr-dev" 0 \
  "!libstdc++" "!libc6-dev"
expect "only a package that merely recommends it listed" xrandr "libglfw3-dev" 1 \
  "  libxrandr-dev: /usr/include/X11/extensions/Xrandr.h, read by src/xrandr.cpp" \
  "  libxrender-dev: " "!  libx11-dev:" "!local.h"
expect "an empty list" xrandr "" 1 "  libxrandr-dev: " "  libx11-dev: " "  x11proto-dev: "
expect "a header that no package installs" "xrandr stray" "libxrandr-dev" 1 \
  "no Debian package installs" "  $elsewhere/stray.h, read by src/stray.cpp" "!local.h"
expect "a unit whose headers cannot be read" "xrandr broken" "libxrandr-dev" 1 \
  "cannot read the headers of $project/src/broken.cpp" "no/such/header.h"
expect "a unit whose command cannot even start" "xrandr nowhere" "libxrandr-dev" 1 \
  "cannot read the headers of $project/src/nowhere.cpp" "did not run (in $fixture/no-such-folder)"
expect "a database without units" "" "libxrandr-dev" 1 "lists no translation unit" "!all installed"

if [ $# -ge 1 ]; then
  build=$1
  if ! "$check" --reuse "$build" >/dev/null 2>&1; then
    failures=$((failures + 1))
    echo "FAIL: the real build with the install list: the check does not pass"
  else
    echo "ok: the real build with the install list"
  fi
  short=$("$here/install-deps.sh" --list | grep -vx libxrandr-dev | tr '\n' ' ')
  status=0
  output=$("$check" --reuse --packages "$short" "$build" 2>&1) || status=$?
  named=$(grep -E '^  [^ /][^ ]*: ' <<<"$output" | sed -E 's/^  ([^:]*):.*/\1/' | tr '\n' ' ')
  if [ "$status" != 1 ] || [ "$named" != "libxrandr-dev " ]; then
    failures=$((failures + 1))
    echo "FAIL: the real build without libxrandr-dev: status $status, missing packages named: \"$named\". Its output:"
    sed 's/^/    /' <<<"$output"
  else
    echo "ok: the real build without libxrandr-dev fails naming it"
  fi
fi

if [ "$failures" -gt 0 ]; then
  echo "check-packages: $failures case(s) failed"
  exit 1
fi
echo "check-packages: every case passed"
