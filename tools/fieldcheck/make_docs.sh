#!/bin/sh
# Remakes docs/route.txt and docs/map.png from the shipped map:
#   tools/fieldcheck/make_docs.sh BUILD_DIR [ITEM_ORDER]
# ITEM_ORDER is the level's intended item order (fieldcheck route --order).
# Runs the game in a scratch folder so that its run.log stays out of the tree.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [ITEM_ORDER]}" && pwd)
order=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$top/resource" "$work/resource"
cd "$work"
if [ -n "$order" ]; then
  "$build/fieldcheck" route --order "$order" --out "$top/docs/route.txt"
else
  "$build/fieldcheck" route --out "$top/docs/route.txt"
fi
"$build/fieldcheck" draw --route "$top/docs/route.txt" --out "$top/docs/map.png"
