#!/bin/sh
# Builds the .deb with CPack, checks its fields and contents, unpacks it into
# a scratch root and plays it from there.
set -eu
build=$1 source=$2
. "$source/tests/packaging/play_installed.sh"
work=$(mktemp -d)
PLAY_SCRATCH=$work
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
echo "$depends" | grep -q 'libsdl1.2-compat' || fail "Depends does not name the SDL 1.2 runtime"
echo "$depends" | grep -q 'libsdl-mixer1.2' || fail "Depends does not name the mixer"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer field"
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/games/quorvix ./usr/lib/games/quorvix/quorvix ./usr/share/games/quorvix/resource/image/tuk.bmp \
         ./usr/share/applications/org.quorvix.Quorvix.desktop ./usr/share/metainfo/org.quorvix.Quorvix.metainfo.xml \
         ./usr/share/icons/hicolor/32x32/apps/org.quorvix.Quorvix.png ./usr/share/man/man6/quorvix.6; do
  echo "$contents" | grep -q " $f\$" || fail "the .deb lacks $f"
done
root="$work/root"
dpkg-deb -x "$deb" "$root"
chmod 755 "$work" "$root"
play_installed "$root/usr/games/quorvix" "$root/usr"
echo "deb: fields, contents, unpacked launcher: ok"
