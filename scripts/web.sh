#!/bin/sh
# The browser build of the game.
#   scripts/web.sh [PORT]   build, then serve build-web/ on 127.0.0.1:PORT (8000)
#   scripts/web.sh build    only build into build-web/
#   scripts/web.sh test     build, then run the digest comparison under node
#                           (tests/wasm/run.sh) and the browser tests
#                           (tests/browser/run.sh, where present)
# Installs what is missing first. The first build also builds SDL2 and
# SDL2_mixer to WebAssembly from Debian's source packages (about a minute);
# later builds reuse them from build-web/libs.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/build-web"
. "$top/scripts/quiet.sh"

build() {
  "$top/scripts/deps.sh" web
  # emcc's JS optimizer needs Debian's node-acorn, which a node from
  # elsewhere does not look for.
  export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
  "$top/scripts/web/libs.sh" "$out"
  jobs=$(nproc)
  [ "$jobs" -gt 8 ] && jobs=8
  # Two builds of the same code: the page's game needs ASYNCIFY and with it
  # Emscripten's JS exceptions; the node replay tool uses WebAssembly's own,
  # which are much faster.
  for flavour in page:quorvix:js node:quorvix-replay:wasm; do
    dir=${flavour%%:*}
    rest=${flavour#*:}
    target=${rest%%:*}
    exceptions=${rest#*:}
    emcmake cmake -S "$top" -B "$out/$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DQUORVIX_WEB_LIBS="$out/libs" -DQUORVIX_WEB_EXCEPTIONS="$exceptions" -DQUORVIX_WERROR=ON \
      >"$out/$dir.log" 2>&1 || { cat "$out/$dir.log" >&2; exit 1; }
    quiet_run web.sh "$out/$dir/logs/build.log" cmake --build "$out/$dir" -j "$jobs" --target "$target"
    cp "$out/$dir/$target.js" "$out/$dir/$target.wasm" "$out/"
  done

  # The page's own files, as they are.
  if [ -d "$top/web" ]; then
    cp -R "$top/web/." "$out/"
  fi
  # resource/ as one uncompressed archive, the same bytes on every machine,
  # which the page unpacks into the game's file system.
  (cd "$top" && tar --format=ustar --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner \
    -cf "$out/quorvix.data.part" resource)
  mv "$out/quorvix.data.part" "$out/quorvix.data"
  echo "web build: $out"
}

case "${1:-8000}" in
  build)
    build
    ;;
  test)
    build
    # One line each when they pass; the whole output when they fail.
    quiet_run web.sh "$out/logs/wasm.log" "$top/tests/wasm/run.sh" "$out"
    echo "web.sh: $(tail -n 1 "$out/logs/wasm.log")"
    if [ -x "$top/tests/browser/run.sh" ]; then
      quiet_run web.sh "$out/logs/browser.log" "$top/tests/browser/run.sh" "$out"
      echo "web.sh: browser: $(sed -n 's/^# \(pass\|fail\) /\1 /p' "$out/logs/browser.log" | paste -sd ' ')"
    fi
    ;;
  *[!0-9]* | "")
    echo "usage: $0 [PORT] | build | test" >&2
    exit 2
    ;;
  *)
    port=$1
    build
    echo "Serving the game at http://127.0.0.1:$port/ (Ctrl-C stops)"
    cd "$out"
    exec python3 -m http.server --bind 127.0.0.1 "$port"
    ;;
esac
