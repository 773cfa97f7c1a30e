#!/bin/sh
# Time from exec to the first frame shown, under Xvfb, for the game and for
# the two bare SDL programs, with the phases of each start-up: the loading of
# the dynamic libraries, SDL_Init, SDL_SetVideoMode, Mix_OpenAudio, every
# picture, the font's glyphs, the sound effects and the first flip.
#   scripts/perf/startup.sh [BUILD_DIR] [RUNS]      (RUNS of each program, 9)
# Medians over the runs, which take turns so that a load on the machine falls
# on all three alike.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${2:-9}
stamps_lib=$build/bench/start_stamps.so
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

stamped() {  # STAMPS_FILE COMMAND...: runs the command with the phase stamps
  out=$1
  shift
  START_NS=$(date +%s%N) START_STAMPS="$out" LD_PRELOAD="$stamps_lib" exec "$@"
}

i=1
while [ "$i" -le "$runs" ]; do
  (stamped "$work/bare.$i" "$build/bench/quorvix-bare-loop" "$work/frame.list" 1)
  (stamped "$work/mixer.$i" "$build/bench/quorvix-bare-loop-mixer" "$work/frame.list" 1)
  (stamped "$work/game.$i" "$build/quorvix" >/dev/null) &
  pid=$!
  # The stamps are written at the first flip; then close the game (SDL turns
  # the signal into a quit).
  xvfb_wait_for 20 test -s "$work/game.$i" || { echo "the game showed no frame" >&2; exit 1; }
  kill -TERM "$pid"
  wait "$pid" || true
  i=$((i + 1))
done

python3 - "$work" "$runs" <<'PY'
import statistics, sys
work, runs = sys.argv[1], int(sys.argv[2])
programs = [("bare", "bare loop"), ("mixer", "bare+mixer"), ("game", "game")]

def read(name, i):
    phases = {}
    for line in open(f"{work}/{name}.{i}"):
        label, calls, first, last, total = line.split()
        phases[label] = (int(calls), float(first), float(last), float(total))
    return phases

data = {name: [read(name, i) for i in range(1, runs + 1)] for name, _ in programs}
median = statistics.median

def first_frame(name):
    return [run["first_flip"][2] for run in data[name]]

print(f"exec to first frame, ms (median of {runs} runs under Xvfb; fastest in brackets)")
for name, label in programs:
    times = first_frame(name)
    print(f"  {label:12s} {median(times):8.1f}  ({min(times):.1f})")
bare, mixer, game = (median(first_frame(n)) for n, _ in programs)
print(f"  game / bare loop        {game / bare:.2f}")
print(f"  game / bare+mixer       {game / mixer:.2f}")
print(f"  bare+mixer / bare loop  {mixer / bare:.2f}"
      "   (SDL_mixer's libraries, SDL's audio and joystick start, the audio device)")

print()
print("phases, ms after exec (medians): calls, time inside, end of the last call")
header = "".join(f" {label:>24s}" for _, label in programs)
print(f"{'':44s}{header}")
names = []
for name, _ in programs:
    for run in data[name]:
        for label in run:
            if label not in names:
                names.append(label)
for label in names:
    row = ""
    for name, _ in programs:
        hits = [run[label] for run in data[name] if label in run]
        if not hits:
            row += f" {'':>24s}"
            continue
        calls = hits[0][0]
        inside = median(h[3] for h in hits)
        end = median(h[2] for h in hits)
        if label in ("loaded", "first_flip"):
            row += f" {'at':>11s} {end:8.2f}    "
        else:
            row += f" {calls:3d} x {inside:7.2f} -> {end:7.2f}"
    print(f"{label[:44]:44s}{row}")
PY
