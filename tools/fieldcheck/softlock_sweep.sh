#!/bin/sh
# The full soft-lock sweep: from every cell a body can stand in, holding
# nothing, the route finder must find its way to the start (taking the items
# on its way, but never a third key item). The suite runs a 50-cell sample; this
# runs them all, in PARTS processes side by side:
#   tools/fieldcheck/softlock_sweep.sh BUILD_DIR [PARTS]
# Prints every cell with no way found and, per part, how many cells reached
# the start; exit status 1 when any cell did not.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [PARTS]}" && pwd)
parts=${2:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$top/resource" "$work/resource"
cd "$work"
k=1
while [ "$k" -le "$parts" ]; do
  "$build/fieldcheck" softlock --all --shard "$k/$parts" >"part$k.txt" 2>&1 &
  k=$((k + 1))
done
status=0
wait || status=1
cat part*.txt
if grep -q "no way found" part*.txt; then status=1; fi
exit $status
