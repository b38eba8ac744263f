#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them headless (Xvfb, OpenAL's null driver).
#   The draw benchmark: N textured, lit cubes drawn by the engine through Game::draw, frame about
#   frame with a plain GL loop drawing the same meshes; main-thread CPU and real time per frame.
# Usage: scripts/bench.sh [--seconds S] [--frames F] [N ...]   (default sizes: 1 100 1000 5000)
# The arguments go to the draw benchmark (see bench/DrawBench.cpp). Other programs compiling on
# the machine at the same time change the figures: compare runs made under the same load.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_BENCH=ON -DVESK_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target vesk_draw_bench
ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bench/vesk_draw_bench "$@"
