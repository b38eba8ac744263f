#!/usr/bin/env bash
# Builds and runs the draw benchmark headless: N mesh entities drawn through the scene graph and a
# composed shader, beside a plain GL loop drawing the same meshes with the same program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_BENCH=ON -DVESK_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target vesk_draw_bench
xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bench/vesk_draw_bench "$@"
