#!/bin/sh
# Frames per second of the replay tool on the shipped map, with and without
# drawing: a recording that walks and jumps both ways, played from the start
# of a game. The tool's start-up is measured by a run of one frame and taken
# off, so the figure is that of the frame loop (trace and digest included).
#   scripts/perf/replay.sh [BUILD_DIR] [RUNS]      (best of RUNS, 3)
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${2:-3}
tool=$build/quorvix-replay
. "$top/scripts/perf/common.sh"
perf_need "$tool"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
perf_work
cd "$work/run"
perf_walk_recording "$work/walk.rec"

python3 - "$tool" "$work/walk.rec" "$runs" <<'PY'
import os, subprocess, sys, time
tool, recording, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])

def measure(frames, *options):
    """CPU time (user + system, all threads) and wall time of the fastest of RUNS runs."""
    best = None
    for _ in range(runs):
        began = time.monotonic()
        child = subprocess.Popen([tool, "--input", recording, "--from", "play", "--frames",
                                  str(frames), *options],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - began
        if status != 0:
            sys.exit(child.stderr.read().decode())
        run = (usage.ru_utime + usage.ru_stime, wall)
        best = run if best is None or run < best else best
    return best

cpu0, wall0 = measure(1)
print(f"{'replay':10s} {'frames':>10s} {'CPU s':>8s} {'wall s':>8s} {'frames/CPU s':>13s} {'frames/wall s':>14s}")
for mode, frames, options in (("draw", 20000, ()), ("no_draw", 500000, ("--no-draw",))):
    cpu, wall = measure(frames, *options)
    print(f"{mode:10s} {frames:10d} {cpu:8.3f} {wall:8.3f} {frames / max(cpu - cpu0, 1e-9):13.0f}"
          f" {frames / max(wall - wall0, 1e-9):14.0f}")
print(f"(the whole tool less a one-frame run, {cpu0:.3f} s CPU, {wall0:.3f} s wall; CPU counts the"
      f" audio device's thread too; fastest of {runs} runs)")
PY
