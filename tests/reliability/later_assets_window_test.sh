#!/bin/sh
# The files read only when a scene starts them, each missing in turn, and the
# map as a FIFO (which used to freeze the window for good once play started),
# on the real game in a real X server: z on the title starts the opening and its
# music, z in the opening starts play (the map, then the play music). The game
# must end with the loader's line as the one line of run.log and on standard
# output, with exit status 0.
#   sh later_assets_window_test.sh QUORVIX WORK_FOLDER WRITE_TEST_RESOURCES
# (the last lists the game's files: write-test-resources --list)
set -eu
GAME=$1
WORK=$2
LISTER=$3
TOP=$(cd "$(dirname "$0")/../.." && pwd)
. "$TOP/tests/lib/xvfb.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

GAME_PID=""
cleanup() {
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
    kill -KILL "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
  fi
  xvfb_stop
}
trap cleanup EXIT

files=$("$LISTER" --list) || fail "cannot list the game's files"
for file in $files; do
  if [ ! -f "$TOP/$file" ]; then
    echo "$file is not shipped yet: skipped"
    exit 0
  fi
done

xvfb_start
game_gone() { ! kill -0 "$GAME_PID" 2>/dev/null; }

# damage:file:how the loader's line starts
for entry in "missing:sound/tuk2.ogg:Yarn_playBgm: " "missing:dat/field.dat:resource/dat/field.dat: " \
             "missing:sound/tuk1.ogg:Yarn_playBgm: " \
             "a FIFO:dat/field.dat:resource/dat/field.dat: not a regular file"; do
  damage=${entry%%:*}
  rest=${entry#*:}
  file=${rest%%:*}
  want=${rest#*:}
  dir="$WORK/$(echo "$damage $file" | tr '/ ' '__')"
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -R "$TOP/resource" "$dir/resource"
  rm "$dir/resource/$file"
  [ "$damage" = missing ] || mkfifo "$dir/resource/$file"

  (cd "$dir" && SDL_AUDIODRIVER=dummy exec "$GAME" >"$dir/stdout.txt" 2>"$dir/stderr.txt") &
  GAME_PID=$!
  window=$(xvfb_window) || true
  [ -n "$window" ] || fail "$file $damage: no window"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  # A press counts once a scene has run a few frames; keep pressing until the
  # game has come as far as the damaged file.
  for _ in $(seq 1 60); do
    game_gone && break
    xvfb_press z 0.1 2>/dev/null || true
    xvfb_wait_for 0.3 game_gone || true
  done
  game_gone || fail "$file $damage: the game is still running after 60 presses of z"
  status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=""

  if grep -q -e 'Sanitizer' -e 'runtime error:' "$dir/stderr.txt"; then
    cat "$dir/stderr.txt" >&2
    fail "$file $damage: a sanitizer report"
  fi
  [ "$status" -eq 0 ] || fail "$file $damage: exit status $status"
  [ "$(grep -c '' "$dir/run.log")" -eq 1 ] || fail "$file $damage: run.log is not one line: $(cat "$dir/run.log")"
  line=$(cat "$dir/run.log")
  case "$line" in
    "$want"*) ;;
    *) fail "$file $damage: run.log holds '$line', not the loader's line" ;;
  esac
  cmp -s "$dir/stdout.txt" "$dir/run.log" || fail "$file $damage: standard output differs from run.log"
  echo "resource/$file $damage: ended with \"$line\""
done
