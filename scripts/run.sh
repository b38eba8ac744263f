#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the repository root (it reads
# assets/ and writes data/ there). On a desktop it opens its window there. Without a display it
# runs under Xvfb, a virtual screen: it says so, names the display (xdotool can drive it from
# another terminal) and where F12 puts the screenshots. Closing the window, or Ctrl-C, ends it.
# Usage: scripts/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target dewpot
game="$PWD/build/game/dewpot"

# A desktop: an X display that answers (on Wayland, XWayland's).
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  exec "$game"
fi

# No display: a virtual one of our own, on a number the server picks itself.
fd_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$fd_file"' EXIT
for _ in $(seq 50); do
  [ -s "$fd_file" ] && break
  sleep 0.1
done
display=":$(head -n1 "$fd_file")"
echo "No display found: the game runs under Xvfb on DISPLAY=$display, where nobody sees it."
echo "Drive it from another terminal, for instance:"
echo "  DISPLAY=$display xdotool search --name Untitled mousemove --window %1 300 300 click 1"
echo "  DISPLAY=$display xdotool keydown F12 sleep 0.1 keyup F12"
echo "Screenshots (F12) go to $PWD/data/screenshots/. Stop it with Ctrl-C."
DISPLAY="$display" "$game"
