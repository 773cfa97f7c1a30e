#!/bin/sh
# Instructions per play frame, counted by callgrind (repeatable, unlike time on
# a shared machine), for the game's frame and for the raw reference that issues
# the same fills and blits straight to SDL, at three camera places.
#   scripts/perf/callgrind.sh [BUILD_DIR]
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
probe=$build/bench/quorvix-frame-probe
[ -x "$probe" ] || { echo "no $probe: build the bench folder first (libbenchmark-dev)" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }
frames=20
. "$top/scripts/perf/common.sh"
perf_work

count() {  # mode kind -> instructions per frame
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/$1.$2.out" \
    "$probe" "$1" "$2" "$frames" >"$work/$1.$2.blits" 2>"$work/$1.$2.log" ||
    { cat "$work/$1.$2.log" >&2; exit 1; }
  total=$(sed -n 's/^summary: //p' "$work/$1.$2.out")
  echo $((total / frames))
}

printf '%-14s %8s %14s %14s %7s\n' frame blits game reference ratio
for kind in open_air dense item_message; do
  game=$(count game "$kind")
  reference=$(count reference "$kind")
  blits=$(cat "$work/game.$kind.blits")
  ratio=$(awk -v g="$game" -v r="$reference" 'BEGIN { printf "%.3f", g / r }')
  printf '%-14s %8s %14s %14s %7s\n' "$kind" "$blits" "$game" "$reference" "$ratio"
done
echo "(instructions per frame: scene step with draw and move, then flip; reference: the same"
echo " fills and blits from a prepared list, then flip)"
