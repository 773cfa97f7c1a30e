#!/bin/sh
# The Windows build under wine against the native one: the replay tool's
# traces, summaries, refusals and golden frames (tests/lib/replay_compare.sh),
# the unit tests that run under wine (ctest in the Windows build) and the game
# in a real X server (tests/windows/window_test.sh).
#   tests/windows/run.sh [BUILD_WINDOWS_DIR] [NATIVE_REPLAY_TOOL]
# (build-windows/ and build/quorvix-replay by default; the native tool is
# built when it is missing). Exits non-zero when anything differs or fails,
# at once with one line when wine cannot start.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$(cd "${1:-$top/build-windows}" 2>/dev/null && pwd) ||
  { echo "no Windows build in ${1:-$top/build-windows}: run scripts/windows.sh build" >&2; exit 2; }
tool="$out/quorvix-replay.exe"
[ -f "$tool" ] || { echo "$tool is missing: run scripts/windows.sh build" >&2; exit 2; }
native_tool=${2:-$top/build/quorvix-replay}
if [ -z "${2:-}" ] && [ ! -x "$native_tool" ]; then
  cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVIX_WERROR=ON >/dev/null
  cmake --build "$top/build" --target quorvix-replay
fi
[ -x "$native_tool" ] || { echo "no native replay tool at $native_tool" >&2; exit 2; }
case "$native_tool" in
  /*) ;;
  *) native_tool="$(pwd)/$native_tool" ;;
esac

. "$top/tests/windows/wine.sh"
wine_prepare "$out/wine" "$tool" || exit 1

failed=0
CANDIDATE=windows
candidate() {
  wine_run "$tool" "$@"
}
. "$top/tests/lib/replay_compare.sh"
replay_compare_all "$top" "$native_tool" "$out" || failed=1

# Paths beyond ASCII: a folder and files named in UTF-8 reach the system as
# the same names. Twice: the second run replaces the files of the first.
utf8="$out/utf8/Übung-ßpiel"
rm -rf "$out/utf8"
mkdir -p "$utf8"
ln -s "$top/resource" "$utf8/resource"
utf8_run() {
  (cd "$utf8" && wine_run "$tool" --from play --frames 1 --shot "0:bild-ä.bmp" --trace-file "spur-é.jsonl") >/dev/null 2>&1
}
if utf8_run && utf8_run && cmp -s "$utf8/bild-ä.bmp" "$top/tests/replay/golden/play.bmp" && [ -s "$utf8/spur-é.jsonl" ]; then
  echo "ok   UTF-8 names: the play frame and the trace written in $utf8"
else
  echo "FAIL UTF-8 names: no bild-ä.bmp equal to the play frame, or no spur-é.jsonl, in $utf8"
  failed=1
fi
wine_settle

if [ -d "$out/game/tests" ]; then
  if (cd "$out/game" && ctest --output-on-failure -j 4 >"$out/unit.log" 2>&1); then
    echo "ok   unit tests under wine: $(grep -E 'tests passed' "$out/unit.log")"
  else
    failed=1
    grep -E '\*\*\*(Failed|Not Run|Timeout|Exception)' "$out/unit.log" | sed 's/^/FAIL unit: /'
    echo "FAIL unit tests under wine: $(grep -E 'tests passed' "$out/unit.log") (log: $out/unit.log)"
  fi
  # The programs left out under wine, with their reasons.
  sed 's/^/skip /' "$out/game/skipped-tests.txt" 2>/dev/null || true
  wine_settle
fi

if "$top/tests/windows/window_test.sh" "$out"; then :; else failed=1; fi
wine_settle

[ "$failed" -eq 0 ] && echo "windows: all passed"
[ "$failed" -eq 0 ]
