#!/bin/sh
# The menu entry and the metainfo pass the desktop's own validators, and the
# menu icon shows the same picture as the window icon.
set -eu
source=$1
desktop-file-validate "$source/packaging/quorvix.desktop"
appstreamcli validate --no-net --pedantic "$source/packaging/org.quorvix.Quorvix.metainfo.xml"
size=$(identify -format '%wx%h' "$source/packaging/quorvix-32.png")
[ "$size" = "32x32" ] || { echo "icon is $size, not 32x32" >&2; exit 1; }
diff=$(compare -metric AE "$source/resource/yarn.bmp" "$source/packaging/quorvix-32.png" null: 2>&1 || true)
[ "$diff" = "0" ] || { echo "menu icon differs from resource/yarn.bmp in $diff pixels" >&2; exit 1; }
echo "metadata: ok"
