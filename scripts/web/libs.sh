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

apt_dir="$out/apt"
src_dir="$out/src"
rm -rf "$apt_dir" "$src_dir" "$prefix"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$src_dir"

# The machine's deb entries (deb822 or one-line files) with deb-src in their
# place; nothing else of the system's apt set-up changes.
found=""
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  if grep -q '^Types:.*deb' "$file" && grep -qi 'debian' "$file"; then
    sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/sources.list.d/$(basename "$file")"
    found=yes
  fi
done
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] || continue
  if grep -q '^deb .*debian' "$file"; then
    sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' "$file" >"$apt_dir/sources.list.d/$(basename "$file").list"
    found=yes
  fi
done
if [ -z "$found" ]; then
  echo "web libs: no Debian archive found in /etc/apt to take source packages from" >&2
  exit 1
fi

apt_private() {
  apt-get -q -o Dir::Etc::SourceList="$apt_dir/none.list" \
    -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
    -o Dir::State::Lists="$apt_dir/lists" \
    -o Dir::Cache="$apt_dir/cache" \
    -o Debug::NoLocking=1 "$@"
}

echo "web libs: fetching the SDL2 and SDL2_mixer source packages"
apt_private update >"$apt_dir/update.log" 2>&1 || { cat "$apt_dir/update.log" >&2; exit 1; }
(cd "$src_dir" && apt_private source libsdl2 libsdl2-mixer) >"$apt_dir/source.log" 2>&1 ||
  { cat "$apt_dir/source.log" >&2; exit 1; }

sdl_src=$(find "$src_dir" -maxdepth 1 -type d -name "libsdl2-$sdl_version*" | head -n 1)
mixer_src=$(find "$src_dir" -maxdepth 1 -type d -name "libsdl2-mixer-$mixer_version*" | head -n 1)
if [ -z "$sdl_src" ] || [ -z "$mixer_src" ]; then
  echo "web libs: expected SDL2 $sdl_version and SDL2_mixer $mixer_version; got:" >&2
  ls "$src_dir" >&2
  exit 1
fi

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
