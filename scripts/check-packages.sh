#!/usr/bin/env bash
# Checks that scripts/install-deps.sh installs every package whose headers the build reads, so that
# a fresh machine can build what this one builds. It asks the build's own compiler which headers
# each translation unit reads (-M over compile_commands.json), maps those outside the project to
# their Debian packages (dpkg -S), and compares them with the install list and everything the list
# brings through its dependencies (apt-cache depends, without recommends: that is how the install
# script installs). The compiler's own headers and the C library's are always allowed.
#
# Usage: scripts/check-packages.sh [--packages "p1 p2 ..."] [--source <folder>] [--reuse] <build folder>
#   <build folder>  a configured build with compile_commands.json (CMAKE_EXPORT_COMPILE_COMMANDS=ON)
#   --packages      check against this list instead of the one scripts/install-deps.sh --list prints
#   --source        the project's own files, which are not looked up (default: this repository)
#   --reuse         take the headers read by the previous run on this build folder, when there is one
# Exit status 0 when every header is covered, 1 when a package is missing, a header belongs to no
# package or cannot be read, or the database lists no unit, 2 on wrong usage. Needs bash, CMake,
# dpkg and apt-cache.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
packages=""
packages_given=0
reuse=0
build_dir=""

usage() {
  echo "usage: $0 [--packages \"p1 p2 ...\"] [--source <folder>] [--reuse] <build folder>" >&2
  exit 2
}

while [ $# -gt 0 ]; do
  case "$1" in
    --packages) [ $# -ge 2 ] || usage; packages=$2; packages_given=1; shift 2 ;;
    --source) [ $# -ge 2 ] || usage; source_dir=$(cd "$2" && pwd); shift 2 ;;
    --reuse) reuse=1; shift ;;
    -*) usage ;;
    *) [ -z "$build_dir" ] || usage; build_dir=$1; shift ;;
  esac
done
[ -n "$build_dir" ] || usage
[ -d "$build_dir" ] || { echo "Package check: $build_dir: no such build folder" >&2; exit 2; }
build_dir=$(cd "$build_dir" && pwd)
if [ "$packages_given" = 0 ]; then
  packages=$("$here/install-deps.sh" --list)
fi

work="$build_dir/package-check"
headers="$work/headers" # lines "header<TAB>translation unit", project files left out

# 1. The headers every translation unit reads, as the compiler finds them with the build's flags.
collect_headers() {
  rm -rf "$work"
  mkdir -p "$work/units"
  cmake -DDATABASE="$build_dir/compile_commands.json" -DOUT="$work/units" \
    -P "$here/list-compile-commands.cmake" >/dev/null
  # No unit means no header checked, which is no evidence that the list is complete.
  if [ ! -s "$work/units/index" ]; then
    echo "Package check: $build_dir/compile_commands.json lists no translation unit" >&2
    return 1
  fi

  local jobs running=0
  jobs=$(nproc)
  while IFS=$'\t' read -r n directory source; do
    (
      mapfile -t arguments <"$work/units/$n.args"
      cd "$directory"
      if ! "${arguments[@]}" -M -MF "$work/units/$n.d" 2>"$work/units/$n.err"; then
        printf '%s\n' "$source" >"$work/units/$n.failed"
      fi
    ) &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n || true
      running=$((running - 1))
    fi
  done <"$work/units/index"
  wait
  # A unit whose job ended before its compiler ran (its arguments unreadable, its folder gone) left
  # neither its dependencies nor a marker; its headers are unread all the same.
  while IFS=$'\t' read -r n directory source; do
    if [ ! -e "$work/units/$n.d" ] && [ ! -e "$work/units/$n.failed" ]; then
      printf '%s\n' "$source" >"$work/units/$n.failed"
      [ -s "$work/units/$n.err" ] || echo "its compiler command did not run (in $directory)" >"$work/units/$n.err"
    fi
  done <"$work/units/index"

  local failed=0
  for marker in "$work"/units/*.failed; do
    [ -e "$marker" ] || continue
    failed=1
    local n
    n=$(basename "$marker" .failed)
    echo "Package check: cannot read the headers of $(cat "$marker"):" >&2
    sed 's/^/  /' "$work/units/$n.err" >&2
  done
  [ "$failed" = 0 ] || return 1

  # A dependency rule is "target: file file \<newline> file ...", with spaces in names escaped.
  find "$work/units" -name '*.d' -print0 |
    xargs -0 -r awk '
      FILENAME ~ /\/index$/ { directory[$1] = $2; source[$1] = $3; next }
      FNR == 1 { n = FILENAME; sub(/.*\//, "", n); sub(/\.d$/, "", n); first = 1 }
      {
        line = $0
        gsub(/\\ /, "\001", line)
        sub(/\\$/, "", line)
        if (first) { sub(/^[^:]*:/, "", line); first = 0 }
        count = split(line, files, /[ \t]+/)
        for (i = 1; i <= count; i++) {
          file = files[i]
          if (file == "") continue
          gsub(/\001/, " ", file)
          if (substr(file, 1, 1) != "/") file = directory[n] "/" file
          print file "\t" source[n]
        }
      }' FS='\t' "$work/units/index" FS=' ' >"$work/raw"

  # Paths made plain (no "..") and the project's own files left out.
  cut -f1 "$work/raw" | sort -u >"$work/paths"
  : >"$work/plain"
  if [ -s "$work/paths" ]; then
    xargs -d '\n' realpath -m -s -- <"$work/paths" >"$work/plain"
  fi
  paste "$work/paths" "$work/plain" >"$work/plain-of"
  awk -F'\t' -v src="$source_dir/" -v bld="$build_dir/" '
    NR == FNR { plain[$1] = $2; next }
    {
      p = plain[$1]
      if (index(p, src) == 1 || index(p, bld) == 1) next
      print p "\t" $2
    }' "$work/plain-of" "$work/raw" | sort -u >"$headers"
}

if [ "$reuse" = 1 ] && [ -f "$headers" ]; then
  :
else
  collect_headers
fi

# 2. The packages the headers come from. dpkg knows a file by the path it was installed under; a
# header reached through a symbolic link is looked up again by the file it points to.
owners() { # paths on stdin; prints "path<TAB>package package ..." for those dpkg knows
  xargs -r -d '\n' dpkg -S -- 2>/dev/null |
    awk '/^diversion by / { next }
      {
        at = index($0, ": /")
        if (at == 0) next
        path = substr($0, at + 2)
        n = split(substr($0, 1, at - 1), names, ", ")
        list = ""
        for (i = 1; i <= n; i++) { sub(/:.*/, "", names[i]); list = list (i > 1 ? " " : "") names[i] }
        print path "\t" list
      }' || true
}
cut -f1 "$headers" | sort -u >"$work/header-paths"
owners <"$work/header-paths" >"$work/owners"
cut -f1 "$work/owners" | sort -u | comm -23 "$work/header-paths" - >"$work/unowned"
: >"$work/resolved-of"
if [ -s "$work/unowned" ]; then
  xargs -d '\n' realpath -m -- <"$work/unowned" | paste "$work/unowned" - >"$work/resolved-of"
  cut -f2 "$work/resolved-of" | owners >"$work/resolved-owners"
  awk -F'\t' 'NR == FNR { owner[$1] = $2; next } ($2 in owner) { print $1 "\t" owner[$2] }' \
    "$work/resolved-owners" "$work/resolved-of" >>"$work/owners"
fi

# 3. What the install list brings. The compiler that the commands name, with its dependencies, and
# the C library are allowed whatever the list says.
compilers=$(for f in "$work"/units/*.args; do [ -e "$f" ] && head -n1 "$f"; done | sort -u)
compiler_packages=""
for compiler in $compilers; do
  path=$(command -v "$compiler" || true)
  [ -n "$path" ] || continue
  compiler_packages+=" $(printf '%s\n' "$(realpath "$path")" | owners | cut -f2)"
done
# shellcheck disable=SC2086 # the lists are words
apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
  --no-enhances $packages $compiler_packages libc6-dev |
  awk '/^[^ <]/ { sub(/:.*/, ""); print } /^    [^ <]/ { sub(/^ +/, ""); sub(/:.*/, ""); print }' |
  sort -u >"$work/allowed"

# 4. Compare: a header is covered when one of its packages is allowed.
status=0
awk -F'\t' '
  FILENAME == ARGV[1] { allowed[$1] = 1; next }
  FILENAME == ARGV[2] { owner[$1] = $2; next }
  {
    header = $1; unit = $2
    if (!(header in owner)) { if (!(header in seenUnowned)) { seenUnowned[header] = 1; print "unowned\t" header "\t" unit } next }
    n = split(owner[header], names, " ")
    for (i = 1; i <= n; i++) if (names[i] in allowed) next
    key = owner[header]
    if (!(key in example)) { example[key] = header; exampleUnit[key] = unit; order[++count] = key }
    units[key, unit] = 1
  }
  END {
    for (k = 1; k <= count; k++) {
      key = order[k]; others = 0
      for (pair in units) { split(pair, part, SUBSEP); if (part[1] == key) others++ }
      print "missing\t" key "\t" example[key] "\t" exampleUnit[key] "\t" (others - 1)
    }
  }' "$work/allowed" "$work/owners" "$headers" >"$work/result"

relative() { # a path inside the project without the project folder in front
  case "$1" in "$source_dir"/*) printf '%s' "${1#"$source_dir"/}" ;; *) printf '%s' "$1" ;; esac
}

if grep -q '^missing' "$work/result"; then
  status=1
  echo "Package check: the build reads headers of packages that scripts/install-deps.sh does not install" >&2
  echo "(neither listed nor brought in by a listed package's dependencies; recommendations are not installed):" >&2
  sort -t$'\t' -k2,2 "$work/result" | while IFS=$'\t' read -r kind key header unit others; do
    [ "$kind" = missing ] || continue
    more=""
    [ "$others" -gt 0 ] && more=" and $others more"
    name=$key
    case "$key" in *" "*) name="one of ${key// /, }" ;; esac
    echo "  $name: $header, read by $(relative "$unit")$more" >&2
  done
  echo "Add them to the packages of scripts/install-deps.sh." >&2
fi
if grep -q '^unowned' "$work/result"; then
  status=1
  echo "Package check: the build reads headers that no Debian package installs, so a fresh machine lacks them:" >&2
  grep '^unowned' "$work/result" | while IFS=$'\t' read -r kind header unit; do
    echo "  $header, read by $(relative "$unit")" >&2
  done
fi
if [ "$status" = 0 ]; then
  echo "Package check: $(wc -l <"$work/header-paths") system headers of $(cut -f2 "$work/owners" | tr ' ' '\n' | sort -u | wc -l) packages, all installed by scripts/install-deps.sh."
fi
exit "$status"
