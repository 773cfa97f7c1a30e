#!/bin/sh
# The Windows build of the game, cross-built with mingw-w64 and tested under wine.
#   scripts/windows.sh build    build-windows/quorvix.exe (the game, a windowed
#                               program) and build-windows/quorvix-replay.exe
#                               (the replay tool, a console program)
#   scripts/windows.sh release  build, then pack build-windows/quorvix-windows.zip:
#                               quorvix.exe, resource/ and README.txt in Quorvix/
#   scripts/windows.sh test     build with the unit tests, then run them, the
#                               replay comparison and the window test under wine
#                               (tests/windows/run.sh)
# Installs what is missing first (scripts/deps.sh windows). The first build
# also builds SDL2, SDL2_mixer, libvorbis and libogg for Windows from Debian's
# source packages (a few minutes); later builds reuse them from
# build-windows/libs.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/build-windows"
. "$top/scripts/quiet.sh"

# build TESTS TARGETS...: the Windows build in build-windows/game, with or
# without the unit tests (ON/OFF).
build() {
  tests=$1
  shift
  "$top/scripts/deps.sh" windows
  quiet_run windows.sh "$out/logs/libs.log" "$top/scripts/windows/libs.sh" "$out"
  quiet_run windows.sh "$out/logs/configure.log" \
    cmake -S "$top" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/windows-toolchain.cmake" -DQUORVIX_WINDOWS_LIBS="$out/libs" \
    -DQUORVIX_TESTS="$tests" -DQUORVIX_WERROR=ON
  quiet_build windows.sh "$out/game" -j 4 "$@"
  # Stripped: the debug information would make the download several times larger.
  for program in quorvix quorvix-replay; do
    x86_64-w64-mingw32-strip -o "$out/$program.exe.part" "$out/game/$program.exe"
    mv "$out/$program.exe.part" "$out/$program.exe"
  done
  echo "windows build: $out/quorvix.exe, $out/quorvix-replay.exe"
}

release() {
  stage="$out/release"
  rm -rf "$stage"
  mkdir -p "$stage/Quorvix"
  cp "$out/quorvix.exe" "$stage/Quorvix/"
  cp -R "$top/resource" "$stage/Quorvix/resource"
  # Notepad of older Windows shows bare line feeds as one long line.
  sed 's/$/\r/' "$top/front/windows/README.txt" >"$stage/Quorvix/README.txt"
  # shellcheck disable=SC2046 # the file names have no blanks
  (cd "$stage" && python3 "$top/scripts/web/pack.py" "$out/quorvix-windows.zip" \
    $(find Quorvix -type f | LC_ALL=C sort))
  size=$(wc -c <"$out/quorvix-windows.zip")
  limit=$((4 * 1024 * 1024))
  if [ "$size" -gt "$limit" ]; then
    echo "windows release: quorvix-windows.zip is $size bytes, more than $limit" >&2
    exit 1
  fi
  echo "windows release: $out/quorvix-windows.zip ($size bytes)"
}

case "${1:-}" in
  build)
    build OFF --target quorvix quorvix-replay
    ;;
  release)
    build OFF --target quorvix quorvix-replay
    release
    ;;
  test)
    build ON
    release
    # One line when it passes; the whole output when it fails.
    quiet_run windows.sh "$out/logs/test.log" "$top/tests/windows/run.sh" "$out"
    echo "windows.sh: $(grep -E '^(windows|ok   unit)' "$out/logs/test.log" | paste -sd ' ')"
    ;;
  *)
    echo "usage: $0 build | release | test" >&2
    exit 2
    ;;
esac
