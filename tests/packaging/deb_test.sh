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
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer field"
dpkg-deb -f "$deb" Recommends | grep -q zenity || fail "Recommends names no dialog program"

# Depends says what it means: every library the game loads, by the package
# that ships it here, and nothing else. The classic SDL 1.2's name would
# read as a wish for the old library.
names=$(echo "$depends" | tr ',' '\n' | sed 's/(.*//; s/ //g' | sort)
needed=""
for soname in $(objdump -p "$build/quorvix" | awk '$1 == "NEEDED" { print $2 }'); do
  path=$(ldd "$build/quorvix" | awk -v s="$soname" '$1 == s && $2 == "=>" { print $3; exit }')
  [ -n "$path" ] || fail "$soname is not installed here"
  # The package that ships the soname itself (under /usr on a merged system).
  owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null) || fail "no package owns $path"
  needed="$needed ${owner%%:*}"
done
needed=$(echo "$needed" | tr ' ' '\n' | sed '/^$/d' | sort -u)
[ "$names" = "$needed" ] ||
  fail "Depends names $(echo $names), but the libraries the game loads come from $(echo $needed)"

contents=$(dpkg-deb --contents "$deb")
for f in ./usr/games/quorvix ./usr/lib/games/quorvix/quorvix ./usr/share/games/quorvix/resource/image/tuk.bmp \
         ./usr/share/applications/org.quorvix.Quorvix.desktop ./usr/share/metainfo/org.quorvix.Quorvix.metainfo.xml \
         ./usr/share/icons/hicolor/16x16/apps/org.quorvix.Quorvix.png \
         ./usr/share/icons/hicolor/256x256/apps/org.quorvix.Quorvix.png ./usr/share/man/man6/quorvix.6.gz \
         ./usr/share/doc/quorvix/copyright ./usr/share/doc/quorvix/changelog.gz; do
  echo "$contents" | grep -q " $f\$" || fail "the .deb lacks $f"
done

# Debian's package checker finds no error and no warning. Its report is kept
# next to the build for a look.
report="$build/tests/packaging/lintian.txt"
mkdir -p "$(dirname "$report")"
lintian --display-info "$deb" >"$report" 2>&1 || true
cat "$report"
if grep -E '^(E|W):' "$report" >/dev/null; then
  lintian --info "$deb" || true
  fail "lintian reports errors or warnings (above)"
fi
root="$work/root"
dpkg-deb -x "$deb" "$root"
chmod 755 "$work" "$root"
# Under /usr the launcher is on the PATH, and the menu entry names it so.
exec_line=$(grep '^Exec=' "$root/usr/share/applications/org.quorvix.Quorvix.desktop")
[ "$exec_line" = "Exec=quorvix" ] || fail "the .deb's menu entry says $exec_line, not Exec=quorvix"
play_installed "$root/usr/games/quorvix" "$root/usr"
echo "deb: fields, contents, unpacked launcher: ok"
