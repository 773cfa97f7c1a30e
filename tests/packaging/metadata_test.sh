#!/bin/sh
# The menu entry and the metainfo pass the desktop's own validators, and the
# menu icons show the same picture as the window icon.
set -eu
source=$1
desktop-file-validate "$source/packaging/quorvix.desktop"
appstreamcli validate --no-net --pedantic "$source/packaging/org.quorvix.Quorvix.metainfo.xml"
# The menu icons at each size are the window icon scaled by whole factors
# (make_icons.sh); a stale one differs from a fresh make in some pixel.
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
sh "$source/packaging/make_icons.sh" "$fresh"
diff=$(compare -metric AE "$source/resource/yarn.bmp" "$source/packaging/icons/quorvix-32.png" null: 2>&1 || true)
[ "$diff" = "0" ] || { echo "the 32 x 32 menu icon differs from resource/yarn.bmp in $diff pixels" >&2; exit 1; }
for size in 16 32 48 64 128 192 256 512; do
  icon="$source/packaging/icons/quorvix-$size.png"
  got=$(identify -format '%wx%h' "$icon")
  [ "$got" = "${size}x$size" ] || { echo "$icon is $got, not ${size}x$size" >&2; exit 1; }
  diff=$(compare -metric AE "$fresh/quorvix-$size.png" "$icon" null: 2>&1 || true)
  [ "$diff" = "0" ] || { echo "$icon differs from packaging/make_icons.sh's in $diff pixels" >&2; exit 1; }
done
# Each block of the 256 x 256 icon is one pixel of the art, blown up 8 times.
convert "$source/packaging/icons/quorvix-256.png" -sample 32x32 -sample 256x256 "$fresh/blocks.png"
diff=$(compare -metric AE "$fresh/blocks.png" "$source/packaging/icons/quorvix-256.png" null: 2>&1 || true)
[ "$diff" = "0" ] || { echo "the 256 x 256 icon is not made of 8 x 8 blocks ($diff pixels differ)" >&2; exit 1; }
echo "metadata: ok"
