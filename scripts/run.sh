#!/bin/sh
# Installs what is missing, builds the game and starts it in its window.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" game
# The game alone: its own build folder, without the tests and tools, whose
# libraries a player need not install.
cmake -S "$top" -B "$top/build-game" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVIX_TESTS=OFF -DQUORVIX_TOOLS=OFF >/dev/null
. "$top/scripts/jobs.sh"
cmake --build "$top/build-game" -j "$JOBS" --target quorvix
# The game reads resource/ from its working folder and writes run.log there.
cd "$top"
exec "$top/build-game/quorvix"
