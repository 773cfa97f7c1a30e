#!/bin/sh
# The installed launcher without a desktop: where it makes the player's
# folder, which resource links it remakes and which it leaves, the failure
# line of this run (never the previous run's) on standard error with exit
# status 1, and a terminate passed on to the game as the player's quit.
#   launcher_test.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$work/usr" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
launcher="$work/usr/games/quorvix"
data="$work/usr/share/games/quorvix/resource"

# launch HOME ENV...: runs the launcher from $work/cwd with no display and the
# given environment; the outputs land in $work/out and $work/err.
launch() {
  home=$1
  shift
  mkdir -p "$work/cwd"
  (cd "$work/cwd" && timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME \
     -u SDL_VIDEODRIVER HOME="$home" "$@" "$launcher" >"$work/out" 2>"$work/err")
}

# A bogus audio driver stops the game at start-up before it empties run.log,
# so its line is appended after the previous run's: the launcher must show
# the new line, not the old quit line.
home="$work/home-stale"
mkdir -p "$home/.local/share/quorvix"
printf 'dYarn system quit.\n' >"$home/.local/share/quorvix/run.log"
launch "$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=bogus
status=$?
[ "$status" -eq 1 ] || fail "bogus audio: launcher status $status, wanted 1"
shown=$(tail -n 1 "$work/err")  # SDL may warn on stderr before it
case "$shown" in
  "Yarn_init: "*) ;;
  *) fail "bogus audio: stderr is '$shown', not the start-up failure" ;;
esac
[ "$shown" = "$(tail -n 1 "$home/.local/share/quorvix/run.log")" ] ||
  fail "bogus audio: stderr '$shown' is not the line in run.log"

# Where the folder goes: XDG_DATA_HOME only when it is absolute. Each case:
# the value (none for empty), then where the quorvix folder must be made
# ("~" is the case's home).
n=0
for case in "rel|~/.local/share" "$work/xdg|$work/xdg" "|~/.local/share"; do
  n=$((n + 1))
  home="$work/home-xdg-$n"
  mkdir -p "$home"
  xdg=${case%%|*} want=${case#*|}
  case "$want" in "~"*) want="$home${want#"~"}" ;; esac
  launch "$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=bogus XDG_DATA_HOME="$xdg"
  [ "$(readlink "$want/quorvix/resource")" = "$data" ] ||
    fail "XDG_DATA_HOME='$xdg': no link to the data in $want/quorvix"
done
[ ! -e "$work/cwd/rel" ] || fail "a relative XDG_DATA_HOME made $work/cwd/rel"

# What the player's resource was, and what it must be after a start: the
# installed data, or left as it was.
mkdir -p "$work/mine" "$work/old/share/games/quorvix/resource"
for case in missing:data dangling:data other-prefix:data own-copy:kept own-folder:kept; do
  name=${case%%:*} want=${case#*:}
  home="$work/home-$name"
  folder="$home/.local/share/quorvix"
  mkdir -p "$folder"
  case "$name" in
    dangling) ln -s "$work/gone" "$folder/resource" ;;
    other-prefix) ln -s "$work/old/share/games/quorvix/resource" "$folder/resource" ;;
    own-copy) ln -s "$work/mine" "$folder/resource" ;;
    own-folder) mkdir "$folder/resource" && touch "$folder/resource/keep" ;;
  esac
  before=$(readlink "$folder/resource" || echo folder)
  launch "$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=bogus
  after=$(readlink "$folder/resource" || echo folder)
  if [ "$want" = data ]; then
    [ "$after" = "$data" ] || fail "$name: resource is '$after', not the installed data"
  else
    [ "$after" = "$before" ] || fail "$name: resource '$before' became '$after'"
  fi
done
[ -e "$work/home-own-folder/.local/share/quorvix/resource/keep" ] || fail "own-folder: the player's folder was touched"

# A link that is already right is not made again: the same link (inode) after
# a start, and a start in a folder the player cannot write (when the test is
# not root, who can write anything) goes as far as the game.
home="$work/home-right"
folder="$home/.local/share/quorvix"
mkdir -p "$folder"
ln -s "$data" "$folder/resource"
before=$(stat -c %i "$folder/resource")
launch "$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=bogus
[ "$(stat -c %i "$folder/resource")" = "$before" ] || fail "right link: it was made again"
if [ "$(id -u)" -ne 0 ]; then
  chmod a-w "$folder"
  launch "$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=bogus
  chmod u+w "$folder"
  case "$(cat "$work/err")" in
    *"cannot link"*) fail "right link in a read-only folder: $(cat "$work/err")" ;;
  esac
fi

# A folder that cannot be made (a file stands in its way) is said as a failed
# run is, without starting the game.
home="$work/home-blocked"
mkdir -p "$home"
touch "$work/blocked"
launch "$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/blocked"
status=$?
[ "$status" -eq 1 ] || fail "blocked folder: launcher status $status, wanted 1"
[ "$(cat "$work/err")" = "Quorvix: cannot make the folder $work/blocked/quorvix" ] ||
  fail "blocked folder: stderr is '$(cat "$work/err")'"

# No display at all: the game's line on stderr, at once; no dialog to wait on.
home="$work/home-nodisplay"
mkdir -p "$home"
launch "$home" SDL_AUDIODRIVER=dummy
status=$?
[ "$status" -eq 1 ] || fail "no display: launcher status $status, wanted 1"
[ "$(tail -n 1 "$work/err")" = "Yarn_init: No display to open the window on: DISPLAY and WAYLAND_DISPLAY are not set" ] ||
  fail "no display: stderr is '$(cat "$work/err")'"

# A terminate sent to the launcher (a session ending) reaches the game, which
# quits as the player would; the launcher then ends with status 0.
home="$work/home-term"
mkdir -p "$home"
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$launcher" >"$work/out" 2>"$work/err" &
launcher_pid=$!
# Wait until the game (the launcher's child) has started SDL, which then
# catches SIGTERM: bit 15 of its caught-signal mask.
game=""
for _ in $(seq 1 100); do
  for child in $(cat /proc/[0-9]*/stat 2>/dev/null | awk -v p="$launcher_pid" '$4 == p { print $1 }'); do
    caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$child/status" 2>/dev/null)
    [ -n "$caught" ] && [ $((0x$caught & 0x4000)) -ne 0 ] && game=$child
  done
  [ -n "$game" ] && break
  sleep 0.1
done
if [ -z "$game" ]; then
  fail "terminate: the game never started SDL ($(cat "$work/err"))"
  kill "$launcher_pid" 2>/dev/null
else
  kill -TERM "$launcher_pid"
  wait "$launcher_pid"
  status=$?
  [ "$status" -eq 0 ] || fail "terminate: launcher status $status, wanted 0 ($(cat "$work/err"))"
  [ "$(cat "$home/.local/share/quorvix/run.log")" = "dYarn system quit." ] ||
    fail "terminate: run.log is '$(cat "$home/.local/share/quorvix/run.log")'"
fi

# A relative HOME is refused with one line and nothing is made under the
# folder the launcher was started from.
launch "relhome" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=$?
[ "$status" -eq 1 ] || fail "relative HOME: launcher status $status, wanted 1"
[ "$(cat "$work/err")" = "Quorvix: HOME is not an absolute path: relhome" ] ||
  fail "relative HOME: stderr is '$(cat "$work/err")'"
[ ! -e "$work/cwd/relhome" ] || fail "a relative HOME made $work/cwd/relhome"

# run.log as a symbolic link and as a hard link to another file: refused with
# one line before it is emptied, and the other file keeps its bytes.
for kind in symbolic hard; do
  home="$work/home-log-$kind"
  folder="$home/.local/share/quorvix"
  mkdir -p "$folder"
  printf 'precious\n' >"$work/precious-$kind"
  if [ "$kind" = symbolic ]; then
    ln -s "$work/precious-$kind" "$folder/run.log"
  else
    ln "$work/precious-$kind" "$folder/run.log"
  fi
  launch "$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  status=$?
  [ "$status" -eq 1 ] || fail "$kind-linked run.log: launcher status $status, wanted 1"
  [ "$(cat "$work/err")" = "Quorvix: $folder/run.log: a link to another file" ] ||
    fail "$kind-linked run.log: stderr is '$(cat "$work/err")'"
  [ "$(cat "$work/precious-$kind")" = precious ] || fail "$kind-linked run.log: the target was changed"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "launcher: folder, links, this run's line, terminate: ok"
