#!/bin/sh
# Remakes the menu icons in packaging/icons/ from the window icon
# resource/yarn.bmp (32 x 32 pixel art), scaled by whole factors with
# nearest-neighbour so every pixel stays a sharp block: 16 takes every other
# pixel, 48 is three times that, 64, 128 and 256 are 2, 4 and 8 times the art;
# 192 and 512 (6 and 16 times) are the web page's app icons.
# Needs ImageMagick. Run after the icon's source changes; commit the result.
#   packaging/make_icons.sh [OUT_DIR]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/packaging/icons}
art="$top/resource/yarn.bmp"
mkdir -p "$out"
# No time stamps or other metadata: the same art gives the same files.
png() { convert "$@" -strip -define png:exclude-chunks=date,time "PNG32:$last"; }
last="$out/quorvix-32.png"; png "$art"
last="$out/quorvix-16.png"; png "$art" -sample 16x16
last="$out/quorvix-48.png"; png "$out/quorvix-16.png" -sample 48x48
for size in 64 128 192 256 512; do
  last="$out/quorvix-$size.png"; png "$art" -sample "${size}x$size"
done
