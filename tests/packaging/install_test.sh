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
         usr/share/icons/hicolor/32x32/apps/org.quorvix.Quorvix.png usr/share/man/man6/quorvix.6; do
  [ -e "$stage/$f" ] || fail "not installed: $f"
done
chmod -R a+rX "$stage"
chmod 755 "$stage"
play_installed "$stage/usr/games/quorvix" "$stage/usr"
echo "installed launcher: window, screenshot, quit: ok"
