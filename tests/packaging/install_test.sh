#!/bin/sh
# cmake --install into a staging prefix, then play the installed launcher.
set -eu
build=$1 source=$2
. "$source/tests/packaging/play_installed.sh"
stage=$(mktemp -d)
PLAY_SCRATCH=$stage
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null
for f in usr/games/quorvix usr/lib/games/quorvix/quorvix usr/share/games/quorvix/resource/dat/field.dat \
         usr/share/applications/org.quorvix.Quorvix.desktop usr/share/metainfo/org.quorvix.Quorvix.metainfo.xml \
         usr/share/man/man6/quorvix.6.gz usr/share/doc/quorvix/copyright usr/share/doc/quorvix/changelog.gz; do
  [ -e "$stage/$f" ] || fail "not installed: $f"
done
for size in 16 32 48 64 128 256; do
  icon="$stage/usr/share/icons/hicolor/${size}x$size/apps/org.quorvix.Quorvix.png"
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x$size" ] || fail "no ${size}x$size menu icon"
done
chmod -R a+rX "$stage"
chmod 755 "$stage"
play_installed "$stage/usr/games/quorvix" "$stage/usr"

# Removal as the README gives it: every file in the install manifest, then
# the game's own folders once empty. Nothing of the game may be left.
manifest="$build/install_manifest.txt"
grep -q "^$stage/usr/lib/games/quorvix/quorvix\$" "$manifest" || fail "the manifest is not this install's"
xargs -d '\n' rm -f <"$manifest"
find "$stage/usr/lib/games/quorvix" "$stage/usr/share/games/quorvix" "$stage/usr/share/doc/quorvix" \
  -depth -type d -empty -delete
left=$(find "$stage" ! -type d)
[ -z "$left" ] || fail "left after removal: $left"
for folder in usr/lib/games/quorvix usr/share/games/quorvix usr/share/doc/quorvix; do
  [ ! -e "$stage/$folder" ] || fail "left after removal: $folder"
done
echo "installed launcher: window, screenshot, quit, removal: ok"
