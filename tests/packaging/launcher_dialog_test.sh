#!/bin/sh
# The installed launcher on a desktop (Xvfb with openbox): a run that fails
# shows its line in a dialog, zenity's where it is installed, else
# xmessage's; the line is also on standard error and the launcher exits 1
# once the dialog is closed. The dialogs are kept as pictures in WORK.
#   launcher_dialog_test.sh BUILD_DIR SOURCE_DIR WORK
set -u
build=$1 source=$2 WORK=$3
. "$source/tests/lib/xvfb.sh"
rm -rf "$WORK"
mkdir -p "$WORK"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
for tool in zenity xmessage Xvfb openbox xdotool wmctrl; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh test)"; exit 1; }
done

cmake --install "$build" --prefix "$WORK/usr" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
launcher="$WORK/usr/games/quorvix"
# The installed data without the tile sheet.
rm "$WORK/usr/share/games/quorvix/resource/image/field.bmp"

# A PATH without zenity and kdialog: every other program of /usr/bin.
mkdir -p "$WORK/no-zenity"
for program in /usr/bin/*; do
  case "${program##*/}" in
    zenity | kdialog) ;;
    *) ln -s "$program" "$WORK/no-zenity/" ;;
  esac
done

xvfb_start || { echo "FAIL: Xvfb did not start"; exit 1; }
unset SDL_VIDEODRIVER

# dialog NAME EXPECTED-LINE ENV...: starts the launcher, waits for its
# dialog, keeps a picture of it, closes it with the window's close button and
# checks the launcher's status and last line on standard error.
dialog() {
  name=$1 line=$2
  shift 2
  home="$WORK/home-$name"
  mkdir -p "$home/.local/share/quorvix"
  printf 'dYarn system quit.\n' >"$home/.local/share/quorvix/run.log"
  env HOME="$home" "$@" "$launcher" >"$WORK/$name.out" 2>"$WORK/$name.err" &
  pid=$!
  window=$(xvfb_window '^Quorvix$')
  if [ -z "$window" ]; then
    kill "$pid" 2>/dev/null
    wait "$pid"
    fail "$name: no dialog appeared ($(cat "$WORK/$name.err"))"
    return
  fi
  sleep 0.5  # let the dialog draw itself
  geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }')
  xvfb_shot "$WORK/screen.png"
  convert "$WORK/screen.png" -crop "$geometry" +repage "$WORK/dialog-$name.png"
  xvfb_close "$window"
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
    fail "$name: closing the dialog did not end the launcher"
  fi
  wait "$pid"
  status=$?
  [ "$status" -eq 1 ] || fail "$name: launcher status $status, wanted 1"
  shown=$(tail -n 1 "$WORK/$name.err")
  case "$shown" in
    $line) ;;
    *) fail "$name: stderr ends with '$shown', wanted '$line'" ;;
  esac
}

dialog missing-picture "Yarn_loadBMP: Couldn't open resource/image/field.bmp" SDL_AUDIODRIVER=dummy
# Fails before the game empties run.log: the line after the old quit line.
dialog bogus-audio "Yarn_init: *" PATH="$WORK/no-zenity" SDL_AUDIODRIVER=bogus

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "launcher dialogs: zenity and xmessage, this run's line, status 1: ok"
