#!/bin/sh
# cmake --install into a staging prefix, then play the installed launcher.
set -eu
build=$1 source=$2
. "$source/tests/packaging/play_installed.sh"
stage=$(mktemp -d)
PLAY_SCRATCH=$stage
trap 'rm -rf "$stage"' EXIT
# Two folders the system had before, as Debian has /usr/local/games and
# /usr/local/share/man: the removal must leave them.
mkdir -p "$stage/usr/games" "$stage/usr/share/man"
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
# The menu entry names the launcher by its full path: outside /usr no PATH
# is sure to hold it (root's has no /usr/local/games).
entry="$stage/usr/share/applications/org.quorvix.Quorvix.desktop"
[ "$(sed -n 's/^Exec=//p' "$entry")" = "$stage/usr/games/quorvix" ] ||
  fail "the menu entry does not name the installed launcher: $(grep '^Exec=' "$entry")"
desktop-file-validate "$entry" || fail "the installed menu entry is not valid"
chmod -R a+rX "$stage"
chmod 755 "$stage"
play_installed "$stage/usr/games/quorvix" "$stage/usr"

# Removal as the README gives it, word for word but for sudo and the build
# folder: every file, then every folder the install made. Only the folders
# that were there before are left.
manifest="$build/install_manifest.txt"
grep -q "^$stage/usr/lib/games/quorvix/quorvix\$" "$manifest" || fail "the manifest is not this install's"
removal=$(sed -n '/^\*\*Removing\.\*\*/,/^## /s/^    sudo \(xargs .*\)$/\1/p' "$source/README.md")
[ "$(printf "%s\n" "$removal" | wc -l)" -eq 2 ] || fail "the README's removal is not two xargs lines: $removal"
printf "%s\n" "$removal" | sed "s|build-game/|$build/|g" | sh -e || fail "the README's removal failed"
left=$(cd "$stage" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./usr ./usr/games ./usr/share ./usr/share/man " ] || fail "left after removal: $left"
echo "installed launcher: window, screenshot, quit, removal: ok"
