# Set-up shared by the perf scripts, sourced after `top` is set:
#   perf_need FILE...      stops with one line unless every file is there
#   perf_work [AT_EXIT]    makes $work (removed at exit, after running the
#                          command AT_EXIT) holding run/, a folder of its own
#                          for run.log that reads the tree's resource/
#   perf_walk_recording F  writes the walk recording to F: walking and jumping
#                          right, then left, 500 frames, over and over
#   perf_play STAMPS PLAY SECONDS COMMAND...
#                          (under Xvfb, tests/lib/xvfb.sh started) runs
#                          COMMAND, the game with any env before it, with every
#                          flip time-stamped into STAMPS (bench/flip_stamps.c,
#                          from $stamps_lib); steps from the title through the
#                          opening into play, writes the wall clock (ns) into
#                          PLAY once play has begun, plays SECONDS standing at
#                          the start with the tune playing, then quits
perf_need() {
  for f in "$@"; do
    [ -e "$f" ] || { echo "missing $f: build the project with the bench folder first" >&2; exit 2; }
  done
}

perf_work() {
  work=$(mktemp -d)
  # shellcheck disable=SC2064  # the command and folder are fixed now
  trap "${1:+$1; }rm -rf '$work'" EXIT
  mkdir "$work/run"
  ln -s "$top/resource" "$work/run/resource"
}

perf_walk_recording() {
  awk 'BEGIN { for (i = 0; i < 1000; ++i)
    printf "R*100\nRz*12\nR*60\nRz*12\nR*66\nL*100\nLz*12\nL*60\nLz*12\nL*66\n" }' >"$1"
}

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
