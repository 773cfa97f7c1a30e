# Shared steps of the window tests: sourced by each test script, which is run
#   sh TEST.sh QUORVIX WRITE_TEST_RESOURCES CURSOR_PROBE WORK_FOLDER
# Each test starts its own Xvfb, and plays in its own folder (WORK_FOLDER,
# emptied first), where the pictures it grabs are kept for a look.
set -eu
GAME=$1
WRITER=$2
PROBE=$3
WORK=$4
HERE=$(cd "$(dirname "$0")" && pwd)
TOP=$(cd "$HERE/../.." && pwd)
. "$TOP/tests/lib/xvfb.sh"

GAME_PID=""
WINDOW=""

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

window_cleanup() {
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
    # SDL turns a TERM into a quit request, which a stuck game never reads.
    kill "$GAME_PID" 2>/dev/null || true
    xvfb_wait_for 3 game_gone || kill -KILL "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
  fi
  xvfb_stop
}

# The game's own resources when they are all there, else the test fixture's.
# Either way the map is still.map: the start with an item right beside it on
# an invisible floor, so that play comes to rest on the item's message.
prepare_resources() {
  shipped="$TOP/resource"
  complete=yes
  files=$("$WRITER" --list) || fail "cannot list the game's files"
  for file in $files; do
    [ -f "$TOP/$file" ] || complete=no
  done
  ls "$shipped"/font/*.bmp >/dev/null 2>&1 || complete=no
  if [ "$complete" = yes ]; then
    cp -R "$shipped" "$WORK/resource"
    RESOURCES="the game's own"
  else
    (cd "$WORK" && "$WRITER") || fail "cannot write the test resources"
    RESOURCES="the test fixture's"
  fi
  mkdir -p "$WORK/resource/dat"
  cp "$HERE/still.map" "$WORK/resource/dat/field.dat"
}

window_setup() {
  rm -rf "$WORK"
  mkdir -p "$WORK"
  prepare_resources
  unset SDL_VIDEODRIVER
  export SDL_AUDIODRIVER=dummy
  xvfb_start || fail "Xvfb did not start"
  trap window_cleanup EXIT
  echo "playing with $RESOURCES resources in $WORK on $DISPLAY"
}

# Starts the game in the work folder and waits for its window.
game_start() {
  rm -f "$WORK/run.log" "$WORK/screenshot.bmp"
  (cd "$WORK" && exec "$GAME" >"$WORK/stdout.txt" 2>"$WORK/stderr.txt") &
  GAME_PID=$!
  WINDOW=$(xvfb_window) || true
  if [ -z "$WINDOW" ]; then
    echo "windows on $DISPLAY:" >&2
    wmctrl -l >&2 || true
    xwininfo -root -tree >"$WORK/windows.txt" 2>&1 || true
    echo "the whole window tree is in $WORK/windows.txt" >&2
    if game_running; then
      echo "the game is still running (waiting in $(cat /proc/$GAME_PID/wchan 2>/dev/null))" >&2
    else
      echo "the game has ended" >&2
    fi
    cat "$WORK/stdout.txt" "$WORK/stderr.txt" >&2 || true
    fail "no window captioned 'Quorvix 2007' appeared"
  fi
  xdotool windowfocus --sync "$WINDOW" || fail "the window did not take the focus"
}

game_running() {
  kill -0 "$GAME_PID" 2>/dev/null
}

game_gone() {
  ! game_running
}

# Waits for the game to end and checks how: status 0 and the quit line last.
game_expect_quit() {
  xvfb_wait_for 20 game_gone || fail "the game is still running 20 s after $1"
  status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=""
  [ "$status" = 0 ] || fail "exit status $status after $1"
  last=$(tail -n 1 "$WORK/run.log" 2>/dev/null || true)
  [ "$last" = "dYarn system quit." ] || fail "the last line of run.log after $1 is '$last'"
}

# The window opens at a whole multiple of the game's size on larger screens;
# grab gives what it shows at the game's own size, grab_raw as it is.
WINDOW_SCALE=${WINDOW_SCALE:-1}
grab_raw() {
  xvfb_grab "$WINDOW" "$WORK/$1" || fail "cannot grab the window into $1"
}
grab() {
  if [ "$WINDOW_SCALE" = 1 ]; then
    grab_raw "$1"
  else
    grab_raw "raw-$1"
    convert "$WORK/raw-$1" -sample 320x240! "$WORK/$1"
  fi
}

# Whether the picture shown stays the same over a few frames.
picture_still() {
  grab still-a.png
  sleep 0.2
  grab still-b.png
  xvfb_same_image "$WORK/still-a.png" "$WORK/still-b.png"
}

picture_differs() {
  grab now.png
  ! xvfb_same_image "$WORK/now.png" "$1"
}

# press_until KEY COMMAND...: presses KEY until COMMAND succeeds (a press can
# come before a scene takes presses); gives up after five presses.
press_until() {
  _key=$1
  shift
  for _ in 1 2 3 4 5; do
    xvfb_press "$_key"
    if xvfb_wait_for 2 "$@"; then return 0; fi
  done
  return 1
}

# What the scenes show, read from the window.
TITLE_REGION=256x64+32+32        # the title picture
title_shown() {
  grab title.png
  ! xvfb_all_white "$WORK/title.png" "$TITLE_REGION"
}
title_gone() {
  grab opening-start.png
  xvfb_all_white "$WORK/opening-start.png" "$TITLE_REGION"
}
strip_shown() {                  # the opening's strip, rising from the bottom
  grab opening.png
  ! xvfb_all_white "$WORK/opening.png" 320x200+0+40
}
strip_high() {                   # ... and risen to the upper half
  grab opening-high.png
  ! xvfb_all_white "$WORK/opening-high.png" 320x60+0+40
}
# hold_down_until CONDITION: holds the down key (the opening's strip rises six
# times as fast) until CONDITION holds.
hold_down_until() {
  xdotool keydown Down
  _held=yes
  xvfb_wait_for 20 "$1" || _held=no
  xdotool keyup Down
  [ "$_held" = yes ]
}
play_shown() {                   # the hearts in the top left corner
  grab play.png
  ! xvfb_all_white "$WORK/play.png" 48x16+0+0
}
# The taken item's message at rest: the black frame of the item's box has
# come down to (144, 48), and nothing moves.
message_at_rest() {
  grab message.png
  [ "$(convert "$WORK/message.png" -crop 2x32+144+48 +repage -format '%[fx:maxima]' info:)" = 0 ] &&
    picture_still
}

# From the title through the opening into play, until the taken item's
# message has come to rest.
play_until_message() {
  xvfb_wait_for 20 title_shown || fail "the title did not appear"
  press_until z title_gone || fail "z at the title did not lead to the opening"
  press_until z play_shown || fail "z in the opening did not lead to play"
  xvfb_wait_for 10 message_at_rest || fail "play did not come to rest on the item's message"
}

window_size_is() {
  size=$(xwininfo -id "$WINDOW" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  [ "$size" = "$1" ]
}
