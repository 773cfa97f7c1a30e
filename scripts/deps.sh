#!/bin/sh
# Installs the Debian packages that are missing, and nothing else.
#   scripts/deps.sh game   what building and playing the game needs
#   scripts/deps.sh test   that, plus everything the test suite and tools use
#   scripts/deps.sh bench  that, plus the benchmark library, valgrind and python3
#   scripts/deps.sh web    the browser build (scripts/web.sh) and its tests
# Quick when everything is there already: no package list is fetched then.
set -eu

game="cmake ninja-build pkg-config g++ libsdl1.2-compat-dev libsdl-mixer1.2-dev"
test="$game libvorbis-dev libpng-dev libgtest-dev xvfb xauth xdotool x11-utils wmctrl openbox imagemagick libxfixes-dev clang libclang-rt-14-dev llvm-14 desktop-file-utils appstream dpkg-dev file"

bench="$test libbenchmark-dev valgrind python3"

# Emscripten and the tools that fetch and unpack Debian's SDL2 sources; node
# for the replay tool's node build and npm and chromium for the browser tests.
web="cmake ninja-build emscripten node-acorn dpkg-dev xz-utils python3 nodejs npm chromium"

case "${1:-game}" in
  game) wanted=$game ;;
  test) wanted=$test ;;
  bench) wanted=$bench ;;
  web) wanted=$web ;;
  *) echo "usage: $0 game|test|bench|web" >&2; exit 2 ;;
esac

missing=""
for package in $wanted; do
  # A node from elsewhere brings its own npm, which Debian's would conflict with.
  if [ "$package" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  case "$status" in
    *" installed") ;;
    *) missing="$missing $package" ;;
  esac
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
