# Shell helpers that compare another build's replay tool with the native one:
# every recording in tests/replay/cases and the winning route of the shipped
# map must give the same trace, frame for frame, and the same summary line;
# refusals the same line and exit status; and the frames it saves must be the
# committed golden frames, byte for byte. Source this file, define
#   candidate ARGS...     runs the other tool with ARGS in the current folder
# and set CANDIDATE (its name in messages, such as "windows"), then:
#   replay_compare_all TOP NATIVE_TOOL KEEP_DIR
# prints one "ok" or "FAIL" line per comparison and a last line
# "CANDIDATE: N passed, M failed"; returns non-zero when any failed. Frames
# that differ are kept in KEEP_DIR as failed-NAME.bmp.

_rc_compare() {
  _rc_name=$1
  shift
  _rc_native_status=0
  _rc_other_status=0
  (cd "$_rc_work" && "$_rc_native" "$@" --trace >native.trace 2>native.err) || _rc_native_status=$?
  (cd "$_rc_work" && candidate "$@" --trace >other.trace 2>other.err) || _rc_other_status=$?
  _rc_native_summary=$(tail -n 1 "$_rc_work/native.err")
  _rc_other_summary=$(tail -n 1 "$_rc_work/other.err")
  if [ "$_rc_native_status" -ne 0 ] || [ "$_rc_other_status" -ne 0 ]; then
    echo "FAIL $_rc_name: exit status native $_rc_native_status, $CANDIDATE $_rc_other_status"
    echo "  native:     $_rc_native_summary"
    echo "  $CANDIDATE: $_rc_other_summary"
    _rc_failed=$((_rc_failed + 1))
  elif ! cmp -s "$_rc_work/native.trace" "$_rc_work/other.trace"; then
    _rc_line=$(cmp "$_rc_work/native.trace" "$_rc_work/other.trace" | sed -n 's/.* line \([0-9]*\).*/\1/p')
    echo "FAIL $_rc_name: traces differ first at frame $((${_rc_line:-1} - 1))"
    echo "  native:     $(sed -n "${_rc_line:-1}p" "$_rc_work/native.trace" | cut -c1-300)"
    echo "  $CANDIDATE: $(sed -n "${_rc_line:-1}p" "$_rc_work/other.trace" | cut -c1-300)"
    _rc_failed=$((_rc_failed + 1))
  elif [ "$_rc_native_summary" != "$_rc_other_summary" ]; then
    echo "FAIL $_rc_name: summaries differ"
    echo "  native:     $_rc_native_summary"
    echo "  $CANDIDATE: $_rc_other_summary"
    _rc_failed=$((_rc_failed + 1))
  else
    echo "ok   $_rc_name: ${_rc_other_summary#quorvix-replay: }"
    _rc_passed=$((_rc_passed + 1))
  fi
}

# The options of a recording's "#run" line (or a golden frame's line), with
# the files it names in FOLDER; printed one word a line.
_rc_words() {
  _rc_folder=$1
  shift
  for _rc_word in "$@"; do
    case "$_rc_word" in
      *.map | *.rec) echo "$_rc_folder/$_rc_word" ;;
      *) echo "$_rc_word" ;;
    esac
  done
}

_rc_recordings() {
  _rc_cases="$_rc_top/tests/replay/cases"
  for _rc_recording in "$_rc_cases"/*.rec; do
    _rc_case=$(basename "$_rc_recording" .rec)
    # shellcheck disable=SC2046 # one word a line, none with blanks
    set -- $(_rc_words "$_rc_cases" $(sed -n 's/^#run //p' "$_rc_recording"))
    _rc_compare "$_rc_case" "$@" --input "$_rc_recording"
    # A recording on the repository's own resources has its committed trace.
    if grep -q '^#resources shipped' "$_rc_recording" && [ -f "$_rc_cases/$_rc_case.trace" ] &&
      ! cmp -s "$_rc_work/other.trace" "$_rc_cases/$_rc_case.trace"; then
      echo "FAIL $_rc_case: the trace differs from the committed $_rc_case.trace"
      _rc_failed=$((_rc_failed + 1))
    fi
  done
  # The winning route of the shipped map, the very command a player would type.
  _rc_compare "shipped map, docs/route.txt" --from play --input "$_rc_top/docs/route.txt" --no-draw
  if ! grep -q ', scene 4, items \[11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29\]' "$_rc_work/other.err"; then
    echo "FAIL shipped map, docs/route.txt: the $CANDIDATE run did not end in the ending with every item"
    _rc_failed=$((_rc_failed + 1))
  fi
}

# Refusals and failures: the same line and the same exit status. The scratch
# folder has resource/, an empty one not.
_rc_refusals() {
  _rc_empty="$_rc_work/no-resources"
  mkdir -p "$_rc_empty"
  for _rc_refusal in "$_rc_work|--fast" "$_rc_work|--frames 5 --shot 9:late.bmp" \
    "$_rc_work|--input missing.rec" "$_rc_empty|--frames 2"; do
    _rc_folder=${_rc_refusal%%|*}
    _rc_args=${_rc_refusal#*|}
    _rc_native_status=0
    _rc_other_status=0
    # shellcheck disable=SC2086
    _rc_native_line=$(cd "$_rc_folder" && "$_rc_native" $_rc_args 2>&1 >/dev/null) || _rc_native_status=$?
    # shellcheck disable=SC2086
    _rc_other_line=$(cd "$_rc_folder" && candidate $_rc_args 2>&1 >/dev/null) || _rc_other_status=$?
    if [ "$_rc_native_status" != "$_rc_other_status" ] || [ "$_rc_native_line" != "$_rc_other_line" ]; then
      echo "FAIL refusal '$_rc_args': native $_rc_native_status '$_rc_native_line', $CANDIDATE $_rc_other_status '$_rc_other_line'"
      _rc_failed=$((_rc_failed + 1))
    else
      echo "ok   refusal '$_rc_args': status $_rc_other_status, $_rc_other_line"
      _rc_passed=$((_rc_passed + 1))
    fi
  done
}

_rc_golden() {
  _rc_frames="$_rc_top/tests/replay/golden"
  while read -r _rc_frame_name _rc_frame _rc_options; do
    case "$_rc_frame_name" in '#'* | '') continue ;; esac
    # shellcheck disable=SC2046,SC2086
    set -- $(_rc_words "$_rc_frames" $_rc_options)
    rm -f "$_rc_work/shot.bmp"
    if ! (cd "$_rc_work" && candidate "$@" --shot "$_rc_frame:shot.bmp" >/dev/null 2>"$_rc_work/other.err"); then
      echo "FAIL golden $_rc_frame_name: $(tail -n 1 "$_rc_work/other.err")"
      _rc_failed=$((_rc_failed + 1))
    elif ! cmp -s "$_rc_work/shot.bmp" "$_rc_frames/$_rc_frame_name.bmp"; then
      echo "FAIL golden $_rc_frame_name: frame $_rc_frame differs from $_rc_frames/$_rc_frame_name.bmp (kept as $_rc_keep/failed-$_rc_frame_name.bmp)"
      cp "$_rc_work/shot.bmp" "$_rc_keep/failed-$_rc_frame_name.bmp"
      _rc_failed=$((_rc_failed + 1))
    else
      echo "ok   golden $_rc_frame_name: frame $_rc_frame"
      _rc_passed=$((_rc_passed + 1))
    fi
  done <"$_rc_frames/frames.txt"
}

replay_compare_all() {
  _rc_top=$1
  _rc_native=$2
  _rc_keep=$3
  _rc_passed=0
  _rc_failed=0
  # Both tools run in one scratch folder holding the shipped resource/, so
  # neither touches the repository.
  _rc_work=$(mktemp -d)
  ln -s "$_rc_top/resource" "$_rc_work/resource"
  _rc_recordings
  _rc_refusals
  _rc_golden
  rm -rf "$_rc_work"
  echo "$CANDIDATE: $_rc_passed passed, $_rc_failed failed"
  [ "$_rc_failed" -eq 0 ]
}
