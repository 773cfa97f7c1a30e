# Set-up shared by the perf scripts, sourced after `top` is set:
#   perf_need FILE...      stops with one line unless every file is there
#   perf_work [AT_EXIT]    makes $work (removed at exit, after running the
#                          command AT_EXIT) holding run/, a folder of its own
#                          for run.log that reads the tree's resource/
#   perf_walk_recording F  writes the walk recording to F: walking and jumping
#                          right, then left, 500 frames, over and over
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
