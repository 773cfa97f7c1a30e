#!/bin/sh
# Installs the Debian packages that are missing, and nothing else.
#   scripts/deps.sh game     what building and playing the game needs
#   scripts/deps.sh package  that, plus what `cpack -G DEB` needs (its
#                            dependency scan runs dpkg-shlibdeps and file)
#   scripts/deps.sh test     that, plus everything the test suite and tools use
#   scripts/deps.sh bench    that, plus the benchmark library, valgrind and python3
#   scripts/deps.sh web      the browser build (scripts/web.sh) and its tests
#   scripts/deps.sh windows  the Windows build (scripts/windows.sh) and its tests
#                            under wine
# Several sets at once install (or name) all their packages in one go.
# Quick when everything is there already: no package list is fetched then.
# apt's own output goes to a log file; one line says what was installed.
# Not root: through sudo when it works without a password; otherwise (no sudo,
# or a sudo that would ask for one) it prints the line to run as root and
# exits 1.
set -eu

game="cmake ninja-build pkg-config g++ libsdl1.2-compat-dev libsdl-mixer1.2-dev"
package="$game dpkg-dev file"
# sudo: the tests run this script as a user whose sudo asks for a password.
test="$package libvorbis-dev libpng-dev libgtest-dev xvfb xauth xdotool x11-utils wmctrl openbox imagemagick libxfixes-dev clang libclang-rt-14-dev llvm-14 desktop-file-utils appstream lintian zenity sudo"

bench="$test libbenchmark-dev valgrind python3"

# Emscripten and the tools that fetch and unpack Debian's SDL2 sources; node
# for the replay tool's node build and npm and chromium for the browser tests.
web="cmake ninja-build emscripten node-acorn dpkg-dev xz-utils python3 nodejs npm chromium"

# mingw-w64 for the cross build, wine to run it, the native tools it is
# compared with (libgtest-dev also brings GoogleTest's sources, which the
# Windows unit tests are built from), and the X server bits of the window test.
windows="$game make dpkg-dev xz-utils python3 libvorbis-dev libpng-dev libgtest-dev g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine wine64 xvfb xauth xdotool x11-utils wmctrl openbox imagemagick"

wanted=""
for set_name in "${@:-game}"; do
  case "$set_name" in
    game) wanted="$wanted $game" ;;
    package) wanted="$wanted $package" ;;
    test) wanted="$wanted $test" ;;
    bench) wanted="$wanted $bench" ;;
    web) wanted="$wanted $web" ;;
    windows) wanted="$wanted $windows" ;;
    *) echo "usage: $0 game|package|test|bench|web|windows ..." >&2; exit 2 ;;
  esac
done

missing=""
for name in $wanted; do
  case "$missing " in *" $name "*) continue ;; esac
  # A node from elsewhere brings its own npm, which Debian's would conflict with.
  if [ "$name" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
  status=$(dpkg-query -W -f='${Status}' "$name" 2>/dev/null || true)
  case "$status" in
    *" installed") ;;
    *) missing="$missing $name" ;;
  esac
done
[ -z "$missing" ] && exit 0

install_line="apt-get update && apt-get install -y --no-install-recommends$missing"
# Without a way to become root here, names the line to run as root and stops;
# it never leaves a password prompt waiting.
ask_root() {
  echo "deps.sh: these packages are missing:$missing" >&2
  echo "deps.sh: $1; as root, run:" >&2
  echo "    $install_line" >&2
  exit 1
}
if [ "$(id -u)" -eq 0 ]; then
  sudo=""
elif ! command -v sudo >/dev/null 2>&1; then
  ask_root "there is no sudo here"
elif ! sudo -n true 2>/dev/null; then
  # No rights, or rights behind a password: a prompt would hang a script
  # without a terminal and fail three times for a user without rights.
  ask_root "sudo would ask $(id -un 2>/dev/null || id -u) for a password (if you may use sudo, run 'sudo -v' and this again)"
else
  sudo="sudo -n"
fi

log=$(mktemp "${TMPDIR:-/tmp}/quorvix-apt-XXXXXX.log")
if ! { $sudo apt-get update && \
       $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing; } \
     >"$log" 2>&1; then
  cat "$log" >&2
  echo "deps.sh: installing$missing failed (apt's output above is in $log)" >&2
  exit 1
fi
echo "deps.sh: installed$missing (apt's output: $log)"
