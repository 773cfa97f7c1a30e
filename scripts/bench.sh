#!/bin/sh
# Installs what is missing, builds, and measures: the frame benchmarks, the
# instructions per frame under callgrind, the replay tool's frame rate, the
# real game's start-up phases, and its pacing, CPU and memory under Xvfb
# against bare SDL loops.
#   scripts/bench.sh [SECONDS] [RUNS]
# SECONDS of play for each pacing run (20), RUNS of the pacing and replay
# measures (3; the start-up is measured 3 x RUNS times). The build folder is
# build/ in the tree, or BUILD_DIR when that is set.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
seconds=${1:-20}
runs=${2:-3}
"$top/scripts/deps.sh" bench
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
. "$top/scripts/jobs.sh"
cmake --build "$build" -j "$JOBS"
echo "== frame benchmarks (dummy video driver)"
# Repetitions in shuffled order: wall time on a shared machine drifts, and
# the ratio is printed from the medians.
"$build/bench/quorvix-bench" --benchmark_min_time=0.3 --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
echo "== instructions per frame (callgrind)"
"$top/scripts/perf/callgrind.sh" "$build"
echo "== the replay tool (dummy video driver)"
"$top/scripts/perf/replay.sh" "$build" "$runs"
echo "== exec to first frame under Xvfb, by phase"
"$top/scripts/perf/startup.sh" "$build" $((runs * 3))
echo "== the real game under Xvfb against the bare loops"
"$top/scripts/perf/pacing.sh" "$build" "$seconds" "$runs"
