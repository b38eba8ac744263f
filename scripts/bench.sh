#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them headless (Xvfb, OpenAL's null driver).
#   draw:    N textured, lit cubes drawn by the engine through Game::draw, frame about frame with a
#            plain GL loop drawing the same meshes; main-thread CPU and real time per frame.
#   frame:   the game's playing scene drawn by the real game (Game::draw) frame about frame with a
#            plain GL program of ours over the same content (bench/PlainDiorama); main-thread CPU
#            and real time per frame, then callgrind's instruction counts per frame of each.
#   startup: from launch to the first presented frame of the game's title scene against a bare
#            GLFW + GLEW window plus the time to decode the game's content; peak resident memory
#            of the game after 1,000 ticks against the plain program's.
# Usage: scripts/bench.sh [--only draw|frame|startup] [--seconds S] [--frames F] [--runs R] [N ...]
#   --only     runs one part (default: all three, in that order)
#   --seconds  time spent measuring each draw size and the game's frame (default 4);
#   --frames   F frame pairs instead
#   --runs     runs of each start-up and memory measure (default 7)
#   N ...      the draw benchmark's cube counts (default 1 100 1000 5000)
# Other programs running on the machine at the same time change the figures (less so the
# instruction counts): compare runs made under the same load.
set -euo pipefail
cd "$(dirname "$0")/.."

only=""
runs=7
timing=()
sizes=()
while [ $# -gt 0 ]; do
	case "$1" in
	--only) only="$2"; shift 2 ;;
	--runs) runs="$2"; shift 2 ;;
	--seconds | --frames) timing+=("$1" "$2"); shift 2 ;;
	*) sizes+=("$1"); shift ;;
	esac
done
case "$only" in
"" | draw | frame | startup) ;;
*) echo "--only takes draw, frame or startup" >&2; exit 2 ;;
esac
wants() { [ -z "$only" ] || [ "$only" = "$1" ]; }

scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_BENCH=ON -DVESK_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target vesk_draw_bench vesk_game_bench vesk_startup_bench
export ALSOFT_DRIVERS=null
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
bin=$PWD/build-bench/bench
# The game reads assets/ and writes data/ in its working folder: the build's run folder.
run=$bin/run

if wants draw; then
	echo "== the draw path"
	"${xvfb[@]}" "$bin/vesk_draw_bench" "${timing[@]}" "${sizes[@]}"
fi

if wants frame; then
	echo "== the game's frame"
	# The game's own information messages are left out of the report.
	(cd "$run" && "${xvfb[@]}" "$bin/vesk_game_bench" "${timing[@]}" 2>&1 | grep -v '^\[info\]')
	# Instruction counts: only the main thread's, only in the counted frames.
	frames=30
	dumps=$(mktemp -d)
	(cd "$run" && "${xvfb[@]}" valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no \
		--separate-threads=yes --callgrind-out-file="$dumps/callgrind.%p" \
		"$bin/vesk_game_bench" --callgrind "$frames" >"$dumps/log.txt" 2>&1) ||
		{ tail -20 "$dumps/log.txt"; exit 1; }
	count() { # the main thread's instructions of the dump triggered by the request named $1
		for file in "$dumps"/callgrind.*-01; do
			if grep -q "^desc: Trigger: Client Request: $1\$" "$file"; then
				awk '/^summary:/ { print $2 }' "$file"
			fi
		done
	}
	engine=$(count engine)
	plain=$(count plain)
	awk -v e="$engine" -v p="$plain" -v f="$frames" 'BEGIN {
		printf "callgrind, main thread, %d frames each: engine %.3f M instructions per frame, plain %.3f M, ratio %.3f\n",
			f, e / f / 1e6, p / f / 1e6, e / p }'
	rm -rf "$dumps"
fi

if wants startup; then
	echo "== start-up and memory"
	(cd "$run" && "${xvfb[@]}" "$bin/vesk_startup_bench" --runs "$runs" --ticks 1000)
fi
