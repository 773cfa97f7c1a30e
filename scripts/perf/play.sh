# Shell helper for the perf scripts that time the real game in play under
# Xvfb (tests/lib/xvfb.sh sourced and started first). Source this file, then:
#   perf_play STAMPS PLAY SECONDS COMMAND...
#       runs COMMAND (the game, with any env before it) with every flip
#       time-stamped into STAMPS (bench/flip_stamps.c, from $stamps_lib),
#       steps from the title through the opening into play, writes the wall
#       clock (ns) into PLAY once play has begun, plays SECONDS standing at the
#       start with the tune playing, then quits with Escape.
perf_play() {
  _stamps=$1 _play=$2 _seconds=$3
  shift 3
  FLIP_STAMPS="$_stamps" LD_PRELOAD="$stamps_lib" "$@" >/dev/null &
  _pid=$!
  _window=$(xvfb_window)
  xdotool windowfocus --sync "$_window" 2>/dev/null || true
  sleep 0.5
  xvfb_press z      # title to opening
  sleep 0.5
  xvfb_press z      # opening to play
  sleep 0.5         # the map is read and the tune started
  date +%s%N >"$_play"
  sleep "$_seconds"
  xvfb_press Escape 0.3
  wait "$_pid" || true
}
