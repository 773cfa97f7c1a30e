#!/bin/bash
# The real game binary in a real X server (Xvfb with a window manager): the
# window's close button and a held Escape both end the run with the quit line
# as the last line of run.log and exit status 0.
#   window_test.sh QUORVIX RESOURCE_WRITER XVFB_HELPERS
set -u
game=$1
writer=$2
# shellcheck source=../lib/xvfb.sh
. "$3"
failures=0
scratch=$(mktemp -d)
cleanup() {
  for pidfile in "$scratch"/*/pid; do
    [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null
  done
  xvfb_stop
  rm -rf "$scratch"
}
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Waits up to SECONDS for a file to appear.
wait_for_file() {
  for _ in $(seq 1 $(($2 * 10))); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# start NAME ARGS...: starts the game in a fresh folder; the exit status is
# written to NAME/status when it ends.
start() {
  dir="$scratch/$1"
  shift
  mkdir -p "$dir"
  (cd "$dir" && "$writer") || { echo "cannot write resources"; exit 1; }
  (
    cd "$dir" || exit 1
    timeout 120 "$game" "$@" >stdout.txt 2>stderr.txt &
    echo $! >pid
    wait $!
    echo $? >status
  ) &
}

# finished NAME: checks that the run ended with status 0 and the quit line.
finished() {
  dir="$scratch/$1"
  if ! wait_for_file "$dir/status" 30; then
    fail "$1: the game did not end"
    return
  fi
  [ "$(cat "$dir/status")" = 0 ] || fail "$1: exit status $(cat "$dir/status"), wanted 0"
  # A normal run leaves exactly the one line in run.log.
  printf 'dYarn system quit.\n' >"$dir/expected.txt"
  cmp -s "$dir/expected.txt" "$dir/run.log" || fail "$1: run.log is '$(cat "$dir/run.log")'"
  [ "$(tail -n 1 "$dir/stdout.txt")" = "dYarn system quit." ] ||
    fail "$1: stdout is '$(cat "$dir/stdout.txt")'"
}

for tool in Xvfb openbox xdotool wmctrl; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh test)"; exit 1; }
done
xvfb_start || exit 1
trap cleanup EXIT  # after xvfb_start, whose own trap only stops the server

# The close button of the window manager.
start close
window=$(xvfb_window)
if [ -z "$window" ]; then
  fail "close: no window appeared ($(cat "$scratch/close/stderr.txt"))"
else
  # The title is on screen: the test sheet's name region is pure blue at
  # (40, 40) of the window, over the scene's white fill.
  shown=""
  for _ in $(seq 1 100); do
    shown=$(import -window "$window" -crop 1x1+40+40 -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n 1)
    [ "$shown" = "#0000C0" ] && break
    sleep 0.1
  done
  [ "$shown" = "#0000C0" ] || fail "close: the window shows $shown at (40, 40), not the title"
  xvfb_close "$window"
fi
finished close

# Escape held down until the game has gone; arguments change nothing.
start escape --fullscreen -x "%s"
window=$(xvfb_window)
if [ -z "$window" ]; then
  fail "escape: no window appeared ($(cat "$scratch/escape/stderr.txt"))"
else
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool keydown Escape
  wait_for_file "$scratch/escape/status" 30
  xdotool keyup Escape
fi
finished escape

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "both ways out of a real window behaved"
