#!/bin/sh
# The real game binary started as a new user would, in a scratch folder, on
# SDL's dummy drivers: what it logs and how it exits when start-up fails.
#   headless_test.sh QUORVIX RESOURCE_WRITER
set -u
game=$1
writer=$2
failures=0
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A fresh folder holding the test resources without the files named.
folder() {
  dir="$scratch/$1"
  shift
  mkdir -p "$dir"
  (cd "$dir" && "$writer" "$@") || { echo "cannot write resources"; exit 1; }
  echo "$dir"
}

# run NAME EXPECTED-LOG-LINE ARGS...: runs the game in the folder NAME and
# checks its exit status 0 and that stdout and run.log hold exactly the line.
check_logged() {
  dir=$1
  line=$2
  shift 2
  (cd "$dir" && timeout 60 "$game" "$@" >stdout.txt 2>stderr.txt)
  status=$?
  [ "$status" -eq 0 ] || fail "$dir: exit status $status, wanted 0"
  printf '%s\n' "$line" >"$dir/expected.txt"
  cmp -s "$dir/expected.txt" "$dir/run.log" || fail "$dir: run.log is '$(cat "$dir/run.log")'"
  cmp -s "$dir/expected.txt" "$dir/stdout.txt" || fail "$dir: stdout is '$(cat "$dir/stdout.txt")'"
}

field_missing="Yarn_loadBMP: Couldn't open resource/image/field.bmp"

# A missing tile sheet ends the run at start-up with the loader's text.
dir=$(folder no-field resource/image/field.bmp)
check_logged "$dir" "$field_missing"

# Command-line arguments change nothing.
dir=$(folder no-field-args resource/image/field.bmp)
check_logged "$dir" "$field_missing" -f --fullscreen 640 480 "%s %n"

# A picture and a sound missing: only the first failure, the picture's.
dir=$(folder two-missing resource/sound/heal.wav resource/image/field.bmp resource/sound/jump.wav)
check_logged "$dir" "$field_missing"

# A sound missing alone names its path.
dir=$(folder no-jump resource/sound/jump.wav)
check_logged "$dir" "Yarn_loadWAV: Couldn't open resource/sound/jump.wav (resource/sound/jump.wav)"

# A working folder where run.log cannot be written: emptying it fails, that
# text goes to stdout with a newline, then the failure to append it escapes
# the game routine and is written without one; exit status 1. Folder
# permissions do not stop root, so run as nobody then.
dir=$(folder read-only)
cp "$game" "$dir/quorvix"
chmod 755 "$scratch" "$dir"
chmod -R a+rX "$dir"
if [ "$(id -u)" -eq 0 ]; then
  as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
else
  as_user=""
  chmod a-w "$dir"
fi
(cd "$dir" && timeout 60 $as_user ./quorvix >"$scratch/read-only.out" 2>"$scratch/read-only.err")
status=$?
[ "$status" -eq 1 ] || fail "read-only: exit status $status, wanted 1 ($(cat "$scratch/read-only.err"))"
[ ! -e "$dir/run.log" ] || fail "read-only: run.log was written"
out="$scratch/read-only.out"
lines=$(wc -l <"$out")
first=$(sed -n 1p "$out")
second=$(sed -n 2p "$out")
[ "$lines" -eq 1 ] || fail "read-only: wanted one newline in stdout, got $lines: '$(cat "$out")'"
[ "$(tail -c 1 "$out" | od -An -c | tr -d ' ')" != '\n' ] || fail "read-only: stdout ends with a newline"
case "$first" in
  *run.log*"Permission denied"*) ;;
  *) fail "read-only: first text '$first' does not name run.log and the reason" ;;
esac
[ "$second" = "$first" ] || fail "read-only: second text '$second' differs from the first '$first'"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all headless runs behaved"
