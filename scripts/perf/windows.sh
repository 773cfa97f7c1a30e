#!/bin/sh
# The Windows game under wine in Xvfb with SDL's software renderer: the time
# from starting wine to the window shown, then frames per second, processor
# share and memory while the opening plays.
#   scripts/perf/windows.sh [BUILD_WINDOWS_DIR] [RUNS] [SECONDS]   (3 runs, 8 s)
# Frames are counted by the opening's strip, which rises one pixel every three
# frames: two grabs SECONDS apart give the frames shown in between. The share
# counts the game's process and wine's server, in per cent of one core.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$(cd "${1:-$top/build-windows}" && pwd)
runs=${2:-3}
seconds=${3:-8}
. "$top/scripts/perf/common.sh"
perf_need "$out/quorvix.exe" "$out/wine/system.reg"
. "$top/tests/windows/wine.sh"
. "$top/tests/lib/xvfb.sh"
export WINEPREFIX="$out/wine" SDL_AUDIODRIVER=dummy
perf_work xvfb_stop
xvfb_start
cd "$work/run"

now() { date +%s.%N; }
# Processor time (clock ticks) of a process.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
# The top row of the strip in a grab (the first row that is not all white).
strip_top() {
  convert "$1" -crop 320x200+0+40 +repage -trim -format '%O' info: | sed 's/^+[0-9]*+\([0-9]*\).*/\1/'
}

# This prefix's wine server (other prefixes may have theirs).
our_server() {
  for pid in $(pgrep -x wineserver); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
      echo "$pid"
      return
    fi
  done
  echo self
}

i=1
while [ "$i" -le "$runs" ]; do
  wine_settle
  started=$(now)
  wine "$out/quorvix.exe" >/dev/null 2>&1 &
  window=$(xvfb_window) || { echo "no window" >&2; exit 1; }
  shown=$(now)
  echo "run $i: window shown $(echo "$shown - $started" | bc) s after wine started"
  xdotool windowfocus --sync "$window"
  sleep 1
  xvfb_press z
  sleep 1
  game=$!  # wine becomes the game's process
  server=$(our_server)
  t0=$(now); g0=$(ticks "$game"); s0=$(ticks "$server")
  xvfb_grab "$window" a.png
  sleep "$seconds"
  xvfb_grab "$window" b.png
  t1=$(now); g1=$(ticks "$game"); s1=$(ticks "$server")
  rise=$(( $(strip_top a.png) - $(strip_top b.png) ))
  hz=$(getconf CLK_TCK)
  echo "run $i: $(echo "scale=1; 3 * $rise / ($t1 - $t0)" | bc) frames/s," \
    "game $(echo "scale=1; 100 * ($g1 - $g0) / $hz / ($t1 - $t0)" | bc) %," \
    "wineserver $(echo "scale=1; 100 * ($s1 - $s0) / $hz / ($t1 - $t0)" | bc) % of a core," \
    "resident $(awk '/VmRSS/ { print int($2 / 1024) }' "/proc/$game/status") MB"
  xvfb_press Escape
  wait "$game" || true
  i=$((i + 1))
done
