#!/bin/sh
# The browser build measured against the native one, in one run:
#  - the replay tool's frames per second, the wasm build under node against
#    the native binary, on the same recording, drawing and --no-draw;
#  - the page in headless Chromium: frames per second, the deviation of the
#    frame period from 20 ms and the renderer's CPU over 20 s of play at a
#    scale of 2, page load to first frame, and the first frame over a slow
#    network (1.5 Mbit/s, 300 ms) served compressed and plain; next to the
#    native game under Xvfb at the same scale (scripts/perf/pacing.sh on a
#    1024 x 768 screen) and its start (scripts/perf/startup.sh);
#  - the download: wasm, JS, data and the page, each gzip-compressed.
#   scripts/perf/web.sh [BUILD_DIR] [WEB_BUILD_DIR] [SECONDS] [RUNS]
# (build/, build-web/, 20 s, 3 runs). It takes a screenshot of the page during
# play into docs/screenshots/browser-play.png. Run by hand, not in the tests.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
web=$(cd "${2:-$top/build-web}" && pwd)
seconds=${3:-20}
runs=${4:-3}
for f in "$build/quorvix-replay" "$web/quorvix-replay.js" "$web/quorvix.wasm" "$web/quorvix.data"; do
  [ -e "$f" ] || { echo "missing $f: build both first (cmake --build build; scripts/web.sh build)" >&2; exit 2; }
done
. "$top/scripts/perf/common.sh"
perf_work

echo "== the replay tool: native against wasm under node (frames per second, fastest of $runs)"
# The recording of scripts/perf/replay.sh.
perf_walk_recording "$work/walk.rec"
(cd "$work/run" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy python3 - "$build/quorvix-replay" \
  "$web/quorvix-replay.js" "$work/walk.rec" "$runs" <<'PY'
import subprocess, sys, time
native, wasm, recording, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
tools = {"native": [native], "wasm": ["node", wasm]}

def wall(tool, frames, *options):
    """Wall time of the fastest of RUNS runs, and the summary line of the last."""
    best = None
    for _ in range(runs):
        began = time.monotonic()
        done = subprocess.run(tools[tool] + ["--input", recording, "--from", "play", "--frames", str(frames),
                                             *options], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        took = time.monotonic() - began
        if done.returncode != 0:
            sys.exit(done.stderr.decode())
        best = took if best is None else min(best, took)
    return best, done.stderr.decode().strip().rsplit("digest ", 1)[-1]

print(f"{'':10s} {'frames':>8s} {'native':>10s} {'wasm':>10s} {'wasm/native':>12s}  digests")
for mode, frames, options in (("draw", 5000, ()), ("no_draw", 100000, ("--no-draw",))):
    rates, digests = {}, {}
    for tool in tools:
        start, _ = wall(tool, 1, *options)
        took, digests[tool] = wall(tool, frames, *options)
        rates[tool] = frames / max(took - start, 1e-9)
    same = "same" if digests["native"] == digests["wasm"] else f"DIFFER {digests}"
    print(f"{mode:10s} {frames:8d} {rates['native']:10.0f} {rates['wasm']:10.0f} "
          f"{rates['wasm'] / rates['native']:12.2f}  {same}")
print("(start-up, a run of one frame, taken off; wall time)")
PY
)

echo "== the page in headless Chromium ($seconds s of play, $runs runs)"
"$top/tests/browser/install.sh"
mkdir -p "$top/docs/screenshots"
node "$top/scripts/perf/web-page.js" "$web" "$seconds" "$runs" "$top/docs/screenshots/browser-play.png"

echo "== the native game under Xvfb, in the same run (a 1024 x 768 screen: a window of scale 2, as the page's)"
if [ -e "$build/bench/flip_stamps.so" ]; then
  XVFB_SCREEN=1024x768x24 "$top/scripts/perf/pacing.sh" "$build" "$seconds" 1 | sed -n '/^median/,/exec to first/p'
  "$top/scripts/perf/startup.sh" "$build" 5 | sed -n '/^exec to first frame/,/^$/p'
else
  echo "(no bench programs in $build: build with the bench folder for the native figures)"
fi

echo "== download, gzip -9 (bytes)"
gz() { gzip -9 -c "$1" | wc -c; }
total=0
for f in quorvix.wasm quorvix.js quorvix.data index.html page.js tar.js page.css quorvix-build.js \
  quorvix.webmanifest service-worker.js; do
  raw=$(wc -c <"$web/$f")
  packed=$(gz "$web/$f")
  total=$((total + packed))
  printf '  %-14s %9d raw %9d gzip\n' "$f" "$raw" "$packed"
done
printf '  %-14s %9s     %9d gzip (%s MiB)\n' "total" "" "$total" "$(awk "BEGIN { printf \"%.3f\", $total / 1048576 }")"
strip -o "$work/quorvix" "$build/quorvix"
printf '  native, for comparison: the stripped game binary %d bytes (%d gzip), resource/ as a tar %d gzip\n' \
  "$(wc -c <"$work/quorvix")" "$(gz "$work/quorvix")" "$(tar -cf - -C "$top" resource | gzip -9 -c | wc -c)"
