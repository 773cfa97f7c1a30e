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

# The comparison itself is shared with the Windows build's test.
CANDIDATE=wasm
candidate() {
  node "$wasm_tool" "$@"
}
. "$top/tests/lib/replay_compare.sh"
replay_compare_all "$top" "$native_tool" "$web"
