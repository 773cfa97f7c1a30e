#!/bin/sh
# Installs what is missing, builds everything and runs the whole test suite;
# then the same suite again in a sanitizer build, a short fuzzing run, and the
# browser build with its tests.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" test
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVIX_WERROR=ON >/dev/null
cmake --build "$top/build"
cd "$top/build"
ctest --output-on-failure -j "$(nproc)"
"$top/scripts/sanitize.sh"
"$top/scripts/fuzz.sh"
"$top/scripts/web.sh" test
