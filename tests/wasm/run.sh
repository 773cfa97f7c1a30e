#!/bin/sh
# The WebAssembly replay tool under node against the native one: every
# recording in tests/replay/cases, and the winning route of the shipped map,
# must give the same trace, frame for frame, and so the same digest; and the
# frames it saves must be the committed golden frames, byte for byte.
#   tests/wasm/run.sh [WEB_BUILD_DIR] [NATIVE_REPLAY_TOOL]
# (build-web/ and build/quorvix-replay by default; the native tool is built
# when it is missing). Exits non-zero when a run differs or fails.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
web=$(cd "${1:-$top/build-web}" 2>/dev/null && pwd) ||
  { echo "no web build in ${1:-$top/build-web}: run scripts/web.sh build" >&2; exit 2; }
wasm_tool="$web/quorvix-replay.js"
[ -f "$wasm_tool" ] || { echo "$wasm_tool is missing: run scripts/web.sh build" >&2; exit 2; }
native_tool=${2:-$top/build/quorvix-replay}
if [ -z "${2:-}" ] && [ ! -x "$native_tool" ]; then
  cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVIX_WERROR=ON >/dev/null
  . "$top/scripts/jobs.sh"
  cmake --build "$top/build" -j "$JOBS" --target quorvix-replay
fi
[ -x "$native_tool" ] || { echo "no native replay tool at $native_tool" >&2; exit 2; }
# The tools run in a scratch folder: name the native one from anywhere.
case "$native_tool" in
  /*) ;;
  *) native_tool="$(pwd)/$native_tool" ;;
esac

# Both tools run in one scratch folder holding the shipped resource/, so
# neither touches the repository.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$top/resource" "$work/resource"
cases="$top/tests/replay/cases"

passed=0
failed=0

# compare NAME ARGS...: runs both tools with the arguments and compares their
# traces and summary lines.
compare() {
  name=$1
  shift
  native_status=0
  wasm_status=0
  (cd "$work" && "$native_tool" "$@" --trace >native.trace 2>native.err) || native_status=$?
  (cd "$work" && node "$wasm_tool" "$@" --trace >wasm.trace 2>wasm.err) || wasm_status=$?
  native_summary=$(tail -n 1 "$work/native.err")
  wasm_summary=$(tail -n 1 "$work/wasm.err")
  if [ "$native_status" -ne 0 ] || [ "$wasm_status" -ne 0 ]; then
    echo "FAIL $name: exit status native $native_status, wasm $wasm_status"
    echo "  native: $native_summary"
    echo "  wasm:   $wasm_summary"
    failed=$((failed + 1))
  elif ! cmp -s "$work/native.trace" "$work/wasm.trace"; then
    line=$(cmp "$work/native.trace" "$work/wasm.trace" | sed -n 's/.* line \([0-9]*\).*/\1/p')
    echo "FAIL $name: traces differ first at frame $((${line:-1} - 1))"
    echo "  native: $(sed -n "${line:-1}p" "$work/native.trace" | cut -c1-300)"
    echo "  wasm:   $(sed -n "${line:-1}p" "$work/wasm.trace" | cut -c1-300)"
    failed=$((failed + 1))
  elif [ "$native_summary" != "$wasm_summary" ]; then
    echo "FAIL $name: summaries differ"
    echo "  native: $native_summary"
    echo "  wasm:   $wasm_summary"
    failed=$((failed + 1))
  else
    echo "ok   $name: ${wasm_summary#quorvix-replay: }"
    passed=$((passed + 1))
  fi
}

for recording in "$cases"/*.rec; do
  name=$(basename "$recording" .rec)
  # The options of the recording's "#run" line, with its files in cases/.
  set --
  for word in $(sed -n 's/^#run //p' "$recording"); do
    case "$word" in
      *.map | *.rec) set -- "$@" "$cases/$word" ;;
      *) set -- "$@" "$word" ;;
    esac
  done
  compare "$name" "$@" --input "$recording"
  # A recording on the repository's own resources has its committed trace.
  if grep -q '^#resources shipped' "$recording" && [ -f "$cases/$name.trace" ] &&
    ! cmp -s "$work/wasm.trace" "$cases/$name.trace"; then
    echo "FAIL $name: the trace differs from the committed $name.trace"
    failed=$((failed + 1))
  fi
done

# The winning route of the shipped map, the very command a player would type.
compare "shipped map, docs/route.txt" --from play --input "$top/docs/route.txt" --no-draw
if ! grep -q ', scene 4, items \[11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29\]' "$work/wasm.err"; then
  echo "FAIL shipped map, docs/route.txt: the wasm run did not end in the ending with every item"
  failed=$((failed + 1))
fi

# Refusals and failures: the same line and the same exit status. FOLDER is
# where the tools run (the scratch folder has resource/, an empty one not).
empty="$work/no-resources"
mkdir "$empty"
for refusal in "$work|--fast" "$work|--frames 5 --shot 9:late.bmp" "$work|--input missing.rec" \
  "$empty|--frames 2"; do
  folder=${refusal%%|*}
  args=${refusal#*|}
  native_status=0
  wasm_status=0
  # shellcheck disable=SC2086
  native_line=$(cd "$folder" && "$native_tool" $args 2>&1 >/dev/null) || native_status=$?
  # shellcheck disable=SC2086
  wasm_line=$(cd "$folder" && node "$wasm_tool" $args 2>&1 >/dev/null) || wasm_status=$?
  if [ "$native_status" != "$wasm_status" ] || [ "$native_line" != "$wasm_line" ]; then
    echo "FAIL refusal '$args': native $native_status '$native_line', wasm $wasm_status '$wasm_line'"
    failed=$((failed + 1))
  else
    echo "ok   refusal '$args': status $wasm_status, $wasm_line"
    passed=$((passed + 1))
  fi
done

# The golden frames, drawn by SDL2 in WebAssembly.
golden="$top/tests/replay/golden"
while read -r name frame options; do
  case "$name" in '#'* | '') continue ;; esac
  set --
  for word in $options; do
    case "$word" in
      *.map | *.rec) set -- "$@" "$golden/$word" ;;
      *) set -- "$@" "$word" ;;
    esac
  done
  rm -f "$work/shot.bmp"
  if ! (cd "$work" && node "$wasm_tool" "$@" --shot "$frame:shot.bmp" >/dev/null 2>"$work/wasm.err"); then
    echo "FAIL golden $name: $(tail -n 1 "$work/wasm.err")"
    failed=$((failed + 1))
  elif ! cmp -s "$work/shot.bmp" "$golden/$name.bmp"; then
    echo "FAIL golden $name: frame $frame differs from $golden/$name.bmp (kept as $web/failed-$name.bmp)"
    cp "$work/shot.bmp" "$web/failed-$name.bmp"
    failed=$((failed + 1))
  else
    echo "ok   golden $name: frame $frame"
    passed=$((passed + 1))
  fi
done <"$golden/frames.txt"

echo "wasm: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
