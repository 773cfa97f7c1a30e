# play_installed LAUNCHER PREFIX: runs an installed launcher as a normal user
# whose home is a scratch folder, under Xvfb: the window opens, F12 writes a
# screenshot into the player's folder, Escape ends the run; nothing under the
# installed prefix is written. Sourced by the packaging tests.
. "$(dirname "$0")/../lib/xvfb.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

play_installed() {
  launcher=$1 prefix=$2
  player_home=$(mktemp -d)
  chmod 755 "$player_home"
  before=$(mktemp)
  find "$prefix" -printf '%p %s %T@\n' | sort >"$before"

  run_as=""
  if [ "$(id -u)" -eq 0 ]; then
    # Root is not stopped by folder permissions; a player is not root.
    chown 65534:65534 "$player_home"
    run_as="setpriv --reuid=65534 --regid=65534 --clear-groups"
  fi

  xvfb_start
  # xvfb_start stops the server at exit; the caller's scratch goes too.
  trap 'xvfb_stop; rm -rf "$player_home" ${PLAY_SCRATCH:-}' EXIT
  $run_as env -u SDL_VIDEODRIVER HOME="$player_home" SDL_AUDIODRIVER=dummy "$launcher" &
  game=$!
  window=$(xvfb_window) || fail "no game window appeared"
  [ -n "$window" ] || fail "no game window appeared"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  folder="$player_home/.local/share/quorvix"
  xvfb_press F12
  for _ in $(seq 1 100); do [ -s "$folder/screenshot.bmp" ] && break; sleep 0.1; done
  [ -s "$folder/screenshot.bmp" ] || fail "F12 wrote no screenshot into $folder"
  xvfb_press Escape 0.3
  for _ in $(seq 1 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game" 2>/dev/null && { kill "$game"; fail "Escape did not end the run"; }
  wait "$game" || fail "the game exited with status $?"

  [ "$(tail -n 1 "$folder/run.log")" = "dYarn system quit." ] || fail "run.log: $(cat "$folder/run.log")"
  [ -L "$folder/resource" ] || fail "resource is not a link in the player's folder"
  after=$(mktemp)
  find "$prefix" -printf '%p %s %T@\n' | sort >"$after"
  cmp -s "$before" "$after" || fail "the installed prefix changed: $(diff "$before" "$after" | head -5)"
  rm -rf "$player_home" "$before" "$after"
}
