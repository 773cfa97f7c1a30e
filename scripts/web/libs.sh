#!/bin/sh
# Builds SDL2 and SDL2_mixer as static WebAssembly libraries from Debian's own
# source packages, into build-web/libs (headers, libraries, CMake configs).
#   scripts/web/libs.sh BUILD_WEB_DIR
# A second run finds the finished libraries and does nothing. The source
# packages come through a private apt configuration inside BUILD_WEB_DIR that
# adds deb-src entries for the machine's own Debian archive, so /etc/apt is
# left as it is.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)
prefix="$out/libs"
sdl_version=2.26.5
mixer_version=2.6.2
stamp="$prefix/.built-sdl2-$sdl_version-mixer-$mixer_version"
[ -f "$stamp" ] && exit 0

rm -rf "$prefix"
. "$here/../lib/debian_source.sh"
echo "web libs: fetching the SDL2 and SDL2_mixer source packages"
debian_source "$out/apt" "$out/src" libsdl2 libsdl2-mixer
sdl_src=$(debian_source_dir "$out/src" libsdl2 "$sdl_version")
mixer_src=$(debian_source_dir "$out/src" libsdl2-mixer "$mixer_version")

# emcc's JS optimizer needs Debian's node-acorn.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
. "$here/../jobs.sh"
jobs=$JOBS
[ "$jobs" -gt 8 ] && jobs=8

echo "web libs: building SDL2 $sdl_version"
# The configure checks' results come from sdl2-checks.cmake when it is there.
seed=""
[ -f "$here/sdl2-checks.cmake" ] && seed="-C$here/sdl2-checks.cmake"
emcmake cmake $seed -S "$sdl_src" -B "$out/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  >"$out/sdl2-build.log" 2>&1 || { tail -n 40 "$out/sdl2-build.log" >&2; exit 1; }
sed -n '1,5p' "$here/sdl2-checks.cmake" 2>/dev/null >"$out/sdl2-checks.cmake" || true
grep -E '^(HAVE_[A-Za-z0-9_]*|STDC_HEADERS|LIBC_IS_[A-Za-z0-9_]*):INTERNAL=' "$out/sdl2-build/CMakeCache.txt" |
  sed 's/^\([^:]*\):INTERNAL=\(.*\)$/set(\1 "\2" CACHE INTERNAL "")/' >>"$out/sdl2-checks.cmake"
cmake --build "$out/sdl2-build" -j "$jobs" >>"$out/sdl2-build.log" 2>&1 &&
  cmake --install "$out/sdl2-build" >>"$out/sdl2-build.log" 2>&1 ||
  { tail -n 40 "$out/sdl2-build.log" >&2; exit 1; }

echo "web libs: building SDL2_mixer $mixer_version"
emcmake cmake -S "$mixer_src" -B "$out/mixer-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_SAMPLES=OFF \
  >"$out/mixer-build.log" 2>&1 || { tail -n 40 "$out/mixer-build.log" >&2; exit 1; }
cmake --build "$out/mixer-build" -j "$jobs" >>"$out/mixer-build.log" 2>&1 &&
  cmake --install "$out/mixer-build" >>"$out/mixer-build.log" 2>&1 ||
  { tail -n 40 "$out/mixer-build.log" >&2; exit 1; }

touch "$stamp"
echo "web libs: installed in $prefix"
