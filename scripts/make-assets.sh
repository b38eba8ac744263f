#!/usr/bin/env bash
# Builds the content generator (tools/assetgen) and writes every committed file under assets/ with
# it: the same sources always give the same bytes, so `git status` afterwards shows only what a
# change to the generator changed. With --preview it also draws the diorama from the playing
# scene's orbit (tools/preview) into build-tools/preview.png, under Xvfb when there is no display.
# Usage: scripts/make-assets.sh [--preview]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build-tools -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_BUILD_TOOLS=ON -DVESK_BUILD_TESTS=OFF >/dev/null
cmake --build build-tools -j "$(nproc)" --target vesk_assetgen vesk_preview
build-tools/tools/vesk_assetgen assets

if [ "${1:-}" = "--preview" ]; then
  if [ -n "${DISPLAY:-}" ]; then
    build-tools/tools/vesk_preview assets build-tools/preview.png
  else
    xvfb-run -a -s "-screen 0 1280x1024x24" build-tools/tools/vesk_preview assets build-tools/preview.png
  fi
  echo "preview: build-tools/preview.png"
fi
