#!/bin/sh
# Rewrites, on purpose, what the replay tests compare against:
#   scripts/regen-golden.sh            the golden frames, tests/replay/golden/*.bmp,
#                                      from the game's own pictures, font and map
#                                      (after a change of the art or the map)
#   scripts/regen-golden.sh --traces   the expected traces of the recordings,
#                                      tests/replay/cases/*.trace (after a change
#                                      of the game's rules)
# BUILD_DIR names the build folder to use (default: build). Look at what
# changed (git status, git diff --stat) before committing it.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}

case "${1:-}" in
  "") what=golden ;;
  --traces) what=traces ;;
  *) echo "usage: $0 [--traces]" >&2; exit 2 ;;
esac

"$top/scripts/deps.sh" test
if [ -f "$build/CMakeCache.txt" ]; then
  cmake "$build" >/dev/null
else
  cmake -S "$top" -B "$build" -G Ninja -DQUORVIX_WERROR=ON >/dev/null
fi
. "$top/scripts/jobs.sh"
cmake --build "$build" -j "$JOBS" --target quorvix-replay replay_golden_test replay_recordings_test

if [ "$what" = golden ]; then
  QUORVIX_REGEN_GOLDEN=1 "$build/tests/replay/replay_golden_test" --gtest_filter='Frames/Golden.*'
  ls -l "$top"/tests/replay/golden/*.bmp 2>/dev/null || echo "no golden frame written: are resource/image, resource/font there?"
else
  QUORVIX_REGEN_TRACES=1 "$build/tests/replay/replay_recordings_test"
fi
git -C "$top" status --short -- tests/replay
