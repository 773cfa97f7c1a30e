#!/bin/sh
# The real game binary with no display to show its window on (as in an ssh
# session): it ends at once with one line naming the missing display, on
# standard output and appended to run.log after the previous run's line, and
# exit status 0. A display that is set but cannot be reached is named, and so
# is a video driver chosen by the user that SDL cannot start. A sound device
# that cannot be opened ends it the same way. Nothing comes on standard
# error: not libwayland's complaint of a session without XDG_RUNTIME_DIR, nor
# ALSA's lines about its missing card.
#   no_display_test.sh QUORVIX RESOURCE_WRITER
set -u
game=$1
writer=$2
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# check NAME EXPECTED-LINE ENV...: runs the game under env with ENV, without
# any display or video driver of the caller's.
check() {
  name=$1 line=$2
  shift 2
  dir="$scratch/$name"
  mkdir -p "$dir"
  (cd "$dir" && "$writer") || { echo "cannot write resources"; exit 1; }
  printf 'dYarn system quit.\n' >"$dir/run.log"
  (cd "$dir" && timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR \
     SDL_AUDIODRIVER=dummy "$@" "$game" >stdout.txt 2>stderr.txt)
  status=$?
  [ "$status" -eq 0 ] || fail "$name: exit status $status, wanted 0 (124 is a run that did not end)"
  printf '%s\n' "$line" >"$dir/expected-stdout.txt"
  printf 'dYarn system quit.\n%s\n' "$line" >"$dir/expected-log.txt"
  cmp -s "$dir/expected-stdout.txt" "$dir/stdout.txt" || fail "$name: stdout is '$(cat "$dir/stdout.txt")'"
  cmp -s "$dir/expected-log.txt" "$dir/run.log" || fail "$name: run.log is '$(cat "$dir/run.log")'"
  if [ -s "$dir/stderr.txt" ]; then fail "$name: stderr is '$(cat "$dir/stderr.txt")'"; fi
}

check unset "Yarn_init: No display to open the window on: DISPLAY and WAYLAND_DISPLAY are not set"
check empty "Yarn_init: No display to open the window on: DISPLAY and WAYLAND_DISPLAY are not set" \
  DISPLAY= WAYLAND_DISPLAY=
check unreachable "Yarn_init: No display to open the window on: DISPLAY=:4242 cannot be reached" \
  DISPLAY=:4242
# A driver the user chose that SDL cannot start: SDL's reason and the setting.
check bogus "Yarn_init: Couldn't initialize SDL: bogus not available (SDL_VIDEODRIVER=bogus)" \
  SDL_VIDEODRIVER=bogus
# ALSA with a card that no machine has (SDL passes AUDIODEV on to ALSA).
check no-sound "Yarn_init: ALSA: Couldn't open audio device: Invalid argument" \
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa AUDIODEV=hw:99

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "no display: one line, no invisible run"
