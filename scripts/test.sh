#!/bin/sh
# Installs what is missing, builds everything and runs the whole test suite;
# then the same suite again in a sanitizer build, a short fuzzing run, and the
# browser build with its tests, and the Windows build with its tests under wine.
# Each step prints one line when it passes and its whole output when it fails;
# the logs are in build/logs/.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/quiet.sh"
# The browser step's packages too: one install, or one line to run as root.
"$top/scripts/deps.sh" test web
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVIX_WERROR=ON >/dev/null
quiet_build test.sh "$top/build"
quiet_ctest test.sh "$top/build" -j "$JOBS"
"$top/scripts/sanitize.sh"
"$top/scripts/fuzz.sh"
"$top/scripts/web.sh" test
"$top/scripts/windows.sh" test
