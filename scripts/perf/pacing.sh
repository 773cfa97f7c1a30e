#!/bin/sh
# The real game under Xvfb (software renderer) against the bare SDL loop that
# issues the same fills and blits and paces the same way, in one run: frame
# period, its deviation from 20 ms, CPU per second of play, peak memory and
# the time from exec to the first frame shown.
#   scripts/perf/pacing.sh [BUILD_DIR] [SECONDS]
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
seconds=${2:-20}
stamps_lib=$build/bench/flip_stamps.so
for f in "$build/quorvix" "$build/bench/quorvix-bare-loop" "$build/bench/quorvix-frame-probe" "$stamps_lib"; do
  [ -e "$f" ] || { echo "missing $f: build the project with the bench folder first" >&2; exit 2; }
done
. "$top/tests/lib/xvfb.sh"
work=$(mktemp -d)
xvfb_start
trap 'xvfb_stop; rm -rf "$work"' EXIT
cd "$top"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

"$build/bench/quorvix-frame-probe" list dense "$work/frame.list" >/dev/null

# run NAME COMMAND...: starts it with flip stamps, returns when it has ended.
run_bare() {
  start=$(date +%s%N)
  FLIP_STAMPS="$work/bare.stamps" LD_PRELOAD="$stamps_lib" \
    "$build/bench/quorvix-bare-loop" "$work/frame.list" $((seconds * 50))
  echo "$start" >"$work/bare.start"
}

run_game() {
  start=$(date +%s%N)
  FLIP_STAMPS="$work/game.stamps" LD_PRELOAD="$stamps_lib" "$build/quorvix" >/dev/null &
  pid=$!
  window=$(xvfb_window)
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 0.5
  xvfb_press z      # title to opening
  sleep 0.5
  xvfb_press z      # opening to play
  sleep "$seconds"
  xvfb_press Escape 0.3
  wait "$pid" || true
  echo "$start" >"$work/game.start"
}

run_bare
run_game

python3 - "$work" <<'PY'
import statistics, sys
work = sys.argv[1]
def report(name):
    lines = open(f"{work}/{name}.stamps").read().split("\n")
    meta = {}
    stamps = []
    for line in lines:
        if not line:
            continue
        parts = line.split()
        if len(parts) == 2:
            meta[parts[0]] = float(parts[1])
        else:
            stamps.append(int(parts[0]))
    start = int(open(f"{work}/{name}.start").read())
    stamps = stamps[50:]  # leave out the first second: start-up and the title
    periods = [(b - a) / 1e6 for a, b in zip(stamps, stamps[1:])]
    deviation = sorted(abs(p - 20.0) for p in periods)
    mean = statistics.fmean(periods)
    wall = (stamps[-1] - stamps[0]) / 1e9 + 1.0
    return {
        "frames": len(periods),
        "mean period ms": mean,
        "frames per second": 1000.0 / mean,
        "|dev| p50 ms": deviation[len(deviation) // 2],
        "|dev| p99 ms": deviation[int(len(deviation) * 0.99)],
        "CPU s per s": meta["cpu_seconds"] / wall,
        "peak RSS MiB": meta["max_rss_kb"] / 1024.0,
        "exec to first frame ms": (meta["first_flip_wall_ns"] - start) / 1e6,
    }
game, bare = report("game"), report("bare")
print(f"{'':24s} {'game':>10s} {'bare loop':>10s} {'game/bare':>10s}")
for key in game:
    g, b = game[key], bare[key]
    ratio = f"{g / b:10.2f}" if b else f"{'':10s}"
    print(f"{key:24s} {g:10.3f} {b:10.3f} {ratio}")
PY
