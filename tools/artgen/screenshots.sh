#!/bin/sh
# Takes the screenshots in docs/screenshots: the real game in a real X server
# (Xvfb), on the shipped resources with small maps of its own (shots/*.map).
#   tools/artgen/screenshots.sh [GAME_BINARY]
# GAME_BINARY defaults to build/quorvix. Needs xvfb, openbox, xdotool, wmctrl
# and imagemagick (scripts/deps.sh test).
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
TOP=$(cd "$HERE/../.." && pwd)
GAME=$(cd "$(dirname "${1:-$TOP/build/quorvix}")" && pwd)/$(basename "${1:-quorvix}")
OUT=$TOP/docs/screenshots
. "$TOP/tests/lib/xvfb.sh"

WORK=$(mktemp -d)
GAME_PID=""
finish() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  xvfb_stop
  rm -rf "$WORK"
}
trap finish EXIT
mkdir -p "$OUT"
xvfb_start
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

# Starts the game on a map and waits for its window.
play() {
  rm -rf "$WORK/game"
  mkdir -p "$WORK/game"
  cp -R "$TOP/resource" "$WORK/game/resource"
  cp "$HERE/shots/$1" "$WORK/game/resource/dat/field.dat"
  (cd "$WORK/game" && exec "$GAME" >/dev/null 2>&1) &
  GAME_PID=$!
  WINDOW=$(xvfb_window)
  xdotool windowfocus --sync "$WINDOW"
  sleep 0.5
}

# Saves the window's 320 x 240 picture.
shot() {
  import -window "$WINDOW" "$WORK/shot.png"
  convert "$WORK/shot.png" -strip -define png:exclude-chunks=date,time "PNG8:$OUT/$1.png"
  echo "wrote docs/screenshots/$1.png"
}

stop() {
  xvfb_close "$WINDOW" || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
}

play tour.map
shot title
xvfb_press z
sleep 0.5
xvfb_press Down 2.2          # the story rises six times as fast
shot opening
xvfb_press z                 # skip to play
sleep 2                      # the ready pause, then Tuk stands at the start
shot play
xvfb_press Right 0.1         # walks on by itself into the item
sleep 1.5
shot item
stop

play death.map
xvfb_press z
sleep 0.5
xvfb_press z                 # into play: Tuk drops onto the spikes
sleep 5.5                    # three hits, a second apart, and the banner
shot death
stop

play win.map
xvfb_press z
sleep 0.5
xvfb_press z
sleep 1.5
for stone in 1 2 3; do       # each key item stops play for its message
  xvfb_press Right 0.1
  sleep 1.2
  xvfb_press z
  sleep 0.3
done
sleep 1
xvfb_press Down 3
shot ending
xvfb_press z                 # on to the result panel
sleep 0.5
shot result
stop
