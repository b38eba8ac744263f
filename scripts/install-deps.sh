#!/usr/bin/env bash
# Installs the Debian packages the engine, the game and the tests need. Quick when everything is
# present; uses sudo only when not run as root.
# Usage: scripts/install-deps.sh          install what is missing
#        scripts/install-deps.sh --list   print the package list, one a line, and install nothing
# The list below is the one place that names the build's packages: scripts/check-packages.sh reads
# it through --list. Name every package whose headers or libraries the build uses, also those a
# listed package only recommends: packages are installed without their recommendations.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libglfw3-dev libx11-dev libxrandr-dev libxrender-dev libglew-dev libgl-dev libgl1-mesa-dri
  libopenal-dev libopenal1 libsndfile1-dev
  libfreetype-dev libbullet-dev libjsoncpp-dev
  libstb-dev libtinyobjloader-dev libglm-dev
  libgtest-dev libgmock-dev
  fonts-open-sans
  xvfb xauth xdotool mesa-utils imagemagick sox
  # The benchmarks (scripts/bench.sh): callgrind and the header of its client requests.
  valgrind
  # Fuzzing (scripts/fuzz.sh): clang, its libFuzzer and sanitizer runtimes, and the symbolizer
  # that names the frames of a finding.
  clang libclang-rt-14-dev llvm
)

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
