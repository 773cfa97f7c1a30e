#!/bin/sh
# The real game under Xvfb (software renderer) against the bare SDL loop that
# issues the same fills and blits and paces the same way, in one run: frame
# period, its deviation from 20 ms, CPU per second of play, peak memory and
# the time from exec to the first frame shown. A second bare loop also starts
# SDL's audio and joystick subsystems, opens the audio device as the game does
# and plays the play scene's tune, so that the share of sound is seen apart.
#   scripts/perf/pacing.sh [BUILD_DIR] [SECONDS] [RUNS]     (20 s of play, 3 runs)
# The three programs take turns in every run; the table gives the median of the
# runs and, for a loaded machine, the best run of each figure.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
seconds=${2:-20}
runs=${3:-3}
stamps_lib=$build/bench/flip_stamps.so
. "$top/scripts/perf/common.sh"
perf_need "$build/quorvix" "$build/bench/quorvix-bare-loop" "$build/bench/quorvix-bare-loop-mixer" \
  "$build/bench/quorvix-frame-probe" "$stamps_lib"
. "$top/tests/lib/xvfb.sh"
perf_work xvfb_stop
xvfb_start
cd "$work/run"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

"$build/bench/quorvix-frame-probe" list dense "$work/frame.list" >/dev/null
frames=$((seconds * 50 + 50))

# Each writes NAME.RUN.stamps and NAME.RUN.start (wall clock at exec) and,
# for the game, NAME.RUN.play (wall clock once play has begun).
run_bare() {  # RUN
  date +%s%N >"$work/bare.$1.start"
  FLIP_STAMPS="$work/bare.$1.stamps" LD_PRELOAD="$stamps_lib" \
    "$build/bench/quorvix-bare-loop" "$work/frame.list" "$frames"
}

run_mixer() {  # RUN
  date +%s%N >"$work/mixer.$1.start"
  FLIP_STAMPS="$work/mixer.$1.stamps" LD_PRELOAD="$stamps_lib" \
    "$build/bench/quorvix-bare-loop-mixer" "$work/frame.list" "$frames" resource/sound/tuk1.ogg
}

run_game() {  # RUN
  date +%s%N >"$work/game.$1.start"
  perf_play "$work/game.$1.stamps" "$work/game.$1.play" "$seconds" "$build/quorvix"
}

i=1
while [ "$i" -le "$runs" ]; do
  run_bare "$i"
  run_mixer "$i"
  run_game "$i"
  i=$((i + 1))
done

python3 - "$work" "$runs" "$top/scripts/perf" <<'PY'
import statistics, sys
work, runs = sys.argv[1], int(sys.argv[2])
sys.path.insert(0, sys.argv[3])
from flip_stamps import first_flip_after, read_stamps
programs = [("game", "game"), ("bare", "bare loop"), ("mixer", "bare+mixer")]

def report(name, run):
    meta, mono, cpu = read_stamps(f"{work}/{name}.{run}.stamps")
    start = int(open(f"{work}/{name}.{run}.start").read())
    first_wall = meta["first_flip_wall_ns"]
    # Steady frames only: the game's from the start of play, the bare loops'
    # after their first second.
    if name == "game":
        begin = first_flip_after(meta, mono, int(open(f"{work}/{name}.{run}.play").read()))
    else:
        begin = 50
    mono, cpu = mono[begin:], cpu[begin:]
    periods = [(b - a) / 1e6 for a, b in zip(mono, mono[1:])]
    deviation = sorted(abs(p - 20.0) for p in periods)
    mean = statistics.fmean(periods)
    return {
        "frames": len(periods),
        "mean period ms": mean,
        "frames per second": 1000.0 / mean,
        "|dev| p50 ms": deviation[len(deviation) // 2],
        "|dev| p99 ms": deviation[int(len(deviation) * 0.99)],
        "CPU % of a core": 100.0 * (cpu[-1] - cpu[0]) / (mono[-1] - mono[0]),
        "peak RSS MiB": meta["max_rss_kb"] / 1024.0,
        "exec to first frame ms": (first_wall - start) / 1e6,
    }

# The best run of a figure: the frame rate nearest 50, the least of the others.
def best(key, values):
    if key == "frames per second":
        return min(values, key=lambda v: abs(v - 50.0))
    if key == "mean period ms":
        return min(values, key=lambda v: abs(v - 20.0))
    if key == "frames":
        return max(values)
    return min(values)

data = {name: [report(name, r) for r in range(1, runs + 1)] for name, _ in programs}
keys = list(data["game"][0])
print("each run: frames per second, |dev| p99 ms, CPU %")
for r in range(runs):
    print(f"  run {r + 1}:" + "".join(
        f"   {label} {data[name][r]['frames per second']:.3f} {data[name][r]['|dev| p99 ms']:.3f}"
        f" {data[name][r]['CPU % of a core']:.2f}" for name, label in programs))
for title, pick in (("median of %d runs" % runs, lambda k, v: statistics.median(v)),
                    ("best of %d runs" % runs, best)):
    print(f"{title}:")
    print(f"  {'':24s}" + "".join(f" {label:>10s}" for _, label in programs) +
          f" {'game-bare':>10s} {'game/bare':>10s} {'game/b+mix':>10s}")
    for key in keys:
        g, b, m = (pick(key, [run[key] for run in data[name]]) for name, _ in programs)
        ratio = f"{g / b:10.2f}" if b else f"{'':10s}"
        ratio_mixer = f"{g / m:10.2f}" if m else f"{'':10s}"
        print(f"  {key:24s} {g:10.3f} {b:10.3f} {m:10.3f} {g - b:10.3f} {ratio} {ratio_mixer}")
print("(steady frames: the game's from the start of play, the bare loops' after their first second)")
PY
