#!/bin/sh
# Builds SDL2, libogg, libvorbis and SDL2_mixer as static 64-bit Windows
# libraries with mingw-w64, from Debian's own source packages, into
# build-windows/libs (headers, libraries, CMake and pkg-config files).
#   scripts/windows/libs.sh BUILD_WINDOWS_DIR
# A second run finds the finished libraries and does nothing. Static
# libraries: the game is one .exe with no DLLs beside it. Ogg and Vorbis are
# built with their autotools (their CMake build of DLLs fails in GNU ld).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)
prefix="$out/libs"
sdl_version=2.26.5
mixer_version=2.6.2
ogg_version=1.3.5
vorbis_version=1.3.7
stamp="$prefix/.built-sdl2-$sdl_version-mixer-$mixer_version-ogg-$ogg_version-vorbis-$vorbis_version"
[ -f "$stamp" ] && exit 0

host=x86_64-w64-mingw32
toolchain="$here/../../cmake/windows-toolchain.cmake"
logs="$out/logs"
rm -rf "$prefix" "$logs"
mkdir -p "$logs"
. "$here/../lib/debian_source.sh"
echo "windows libs: fetching the SDL2, SDL2_mixer, libogg and libvorbis source packages"
debian_source "$out/apt" "$out/src" libsdl2 libsdl2-mixer libogg libvorbis
sdl_src=$(debian_source_dir "$out/src" libsdl2 "$sdl_version")
mixer_src=$(debian_source_dir "$out/src" libsdl2-mixer "$mixer_version")
ogg_src=$(debian_source_dir "$out/src" libogg "$ogg_version")
vorbis_src=$(debian_source_dir "$out/src" libvorbis "$vorbis_version")

jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4

# step NAME COMMAND...: runs a build step into logs/NAME.log; its last lines
# when it fails.
step() {
  _name=$1
  shift
  "$@" >>"$logs/$_name.log" 2>&1 || { tail -n 40 "$logs/$_name.log" >&2; exit 1; }
}

echo "windows libs: building SDL2 $sdl_version"
step sdl2 cmake -S "$sdl_src" -B "$out/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
step sdl2 cmake --build "$out/sdl2-build" -j "$jobs"
step sdl2 cmake --install "$out/sdl2-build"

# autotools HOST build of SRC into the prefix, static only.
autotools() {
  _name=$1
  _src=$2
  mkdir -p "$out/$_name-build"
  cd "$out/$_name-build"
  step "$_name" env PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" CC="$host-gcc-posix" \
    "$_src/configure" --host="$host" --prefix="$prefix" --disable-shared --enable-static \
    --disable-docs --disable-examples
  step "$_name" make -j "$jobs"
  step "$_name" make install
  cd "$out"
}
echo "windows libs: building libogg $ogg_version and libvorbis $vorbis_version"
autotools ogg "$ogg_src"
autotools vorbis "$vorbis_src"

echo "windows libs: building SDL2_mixer $mixer_version"
step mixer cmake -S "$mixer_src" -B "$out/mixer-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQUORVIX_WINDOWS_LIBS="$prefix" \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF \
  -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_SAMPLES=OFF
step mixer cmake --build "$out/mixer-build" -j "$jobs"
step mixer cmake --install "$out/mixer-build"

touch "$stamp"
echo "windows libs: installed in $prefix"
