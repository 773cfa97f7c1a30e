#!/bin/sh
# Installs what is missing, builds the game and starts it in its window.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" game
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --target quorvix
# The game reads resource/ from its working folder and writes run.log there.
cd "$top"
exec "$top/build/quorvix"
