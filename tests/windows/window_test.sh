#!/bin/sh
# The Windows game under wine in a real X server (Xvfb with openbox): the
# native window test of the screenshot (tests/window/screenshot_test.sh)
# played by quorvix.exe. Its window "Quorvix 2007" opens, the title leads
# into the opening on z, a second F12 replaces screenshot.bmp with the frame
# shown, and Escape leaves "dYarn system quit." in run.log.
#   tests/windows/window_test.sh BUILD_WINDOWS_DIR
# Needs the wine prefix of tests/windows/run.sh and the native
# write-test-resources (built when it is missing).
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$(cd "$1" && pwd)
writer="$top/build/tests/window/write-test-resources"
if [ ! -x "$writer" ]; then
  cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVIX_WERROR=ON >/dev/null
  cmake --build "$top/build" --target write-test-resources >/dev/null
fi
. "$top/tests/windows/wine.sh"
export WINEPREFIX="$out/wine"
wine_settle

# The window test starts the game as one program: wine with the game.
game="$out/quorvix-under-wine"
printf '#!/bin/sh\nexec wine "%s" </dev/null\n' "$out/quorvix.exe" >"$game"
chmod +x "$game"
work="$out/window"
status=0
sh "$top/tests/window/screenshot_test.sh" "$game" "$writer" none "$work" >"$out/window.log" 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
  echo "ok   window under wine: title, opening on z, F12 twice, Escape"
else
  sed 's/^/  /' "$out/window.log"
  echo "FAIL window under wine (pictures and log in $work)"
fi
[ "$status" -eq 0 ]
