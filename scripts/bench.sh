#!/bin/sh
# Installs what is missing, builds, and measures: the frame benchmarks, the
# instructions per frame under callgrind, and the real game's pacing, CPU,
# memory and start-up under Xvfb against a bare SDL loop.
#   scripts/bench.sh [SECONDS]    (SECONDS of play for the pacing run, 20)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" bench
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build"
echo "== frame benchmarks (dummy video driver)"
"$top/build/bench/quorvix-bench" --benchmark_min_time=0.5
echo "== instructions per frame (callgrind)"
"$top/scripts/perf/callgrind.sh" "$top/build"
echo "== the real game under Xvfb against the bare loop"
"$top/scripts/perf/pacing.sh" "$top/build" "${1:-20}"
