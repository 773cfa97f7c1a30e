#!/bin/sh
# The game's cost per window scale on a large screen, with SDL's software
# renderer and with OpenGL (SDL's own default renderer, which on a machine
# without a GPU draws on the processor too): CPU per second of play, frames
# per second and peak memory, from the flip stamps (bench/flip_stamps.c).
#   scripts/perf/scales.sh [BUILD_DIR] [SECONDS] [SCREEN]   (20 s of play, 3840x2160)
# Under Xvfb the game itself chooses the software renderer (the server has no
# direct rendering); OpenGL is measured by choosing it (SDL_RENDER_DRIVER).
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
seconds=${2:-20}
export XVFB_SCREEN="${3:-3840x2160}x24"
stamps_lib=$build/bench/flip_stamps.so
. "$top/scripts/perf/common.sh"
perf_need "$build/quorvix" "$stamps_lib"
. "$top/tests/lib/xvfb.sh"
perf_work xvfb_stop
xvfb_start
cd "$work/run"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION

run_game() {  # RENDERER SCALE
  if [ "$1" = software ]; then
    set -- "$1" "$2" SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=software
  else
    set -- "$1" "$2" SDL_RENDER_DRIVER=opengl
  fi
  perf_play "$work/$1.$2.stamps" "$work/$1.$2.play" "$seconds" \
    env SDL12COMPAT_WINDOW_SCALING="$2" "$3" ${4:+"$4"} "$build/quorvix"
}

for renderer in software opengl; do
  for scale in 1 2 3 4 5 6 7; do
    run_game "$renderer" "$scale"
  done
done

python3 - "$work" "$top/scripts/perf" <<'PY'
import statistics, sys
work = sys.argv[1]
sys.path.insert(0, sys.argv[2])
from flip_stamps import first_flip_after, read_stamps

def report(name):
    meta, mono, cpu = read_stamps(f"{work}/{name}.stamps")
    begin = first_flip_after(meta, mono, int(open(f"{work}/{name}.play").read()))
    mono, cpu = mono[begin:], cpu[begin:]
    periods = [(b - a) / 1e6 for a, b in zip(mono, mono[1:])]
    return (1000.0 / statistics.fmean(periods),
            100.0 * (cpu[-1] - cpu[0]) / (mono[-1] - mono[0]),
            meta["max_rss_kb"] / 1024.0)

print("| window | software: CPU % | fps | peak MiB | OpenGL: CPU % | fps | peak MiB |")
print("|---|---|---|---|---|---|---|")
for scale in range(1, 8):
    s, g = report(f"software.{scale}"), report(f"opengl.{scale}")
    print(f"| {scale}x ({320 * scale}x{240 * scale}) | {s[1]:.1f} | {s[0]:.1f} | {s[2]:.0f} "
          f"| {g[1]:.1f} | {g[0]:.1f} | {g[2]:.0f} |")
PY
