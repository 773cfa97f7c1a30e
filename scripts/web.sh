#!/bin/sh
# The browser build of the game.
#   scripts/web.sh [PORT]   build, then serve build-web/ on 127.0.0.1:PORT (8000),
#                           compressed as a real server sends it
#   scripts/web.sh build    only build into build-web/
#   scripts/web.sh release  build, then pack the page's files into
#                           build-web/quorvix-web.zip, index.html at its root
#   scripts/web.sh test     build and release, then run the digest comparison under node
#                           (tests/wasm/run.sh) and the browser tests
#                           (tests/browser/run.sh, where present)
# Installs what is missing first. The first build also builds SDL2 and
# SDL2_mixer to WebAssembly from Debian's source packages (a few minutes);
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
  jobs=$JOBS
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
    targets=$target
    [ "$dir" = page ] && targets="$target page-facts"
    # shellcheck disable=SC2086 # two target names
    quiet_run web.sh "$out/$dir/logs/build.log" cmake --build "$out/$dir" -j "$jobs" --target $targets
    cp "$out/$dir/$target.js" "$out/$dir/$target.wasm" "$out/"
  done

  # The page's own files, as they are, and its app icons.
  for f in $page_files; do
    cp "$top/web/$f" "$out/$f"
  done
  mkdir -p "$out/icons"
  cp "$top/packaging/icons/quorvix-192.png" "$top/packaging/icons/quorvix-512.png" "$out/icons/"
  # resource/ as one uncompressed archive, the same bytes on every machine,
  # which the page unpacks into the game's file system.
  (cd "$top" && tar --format=ustar --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner \
    -cf "$out/quorvix.data.part" resource)
  mv "$out/quorvix.data.part" "$out/quorvix.data"
  stamp
  echo "web build: $out"
}

# The page's files as a server holds them (service-worker.js and
# quorvix-build.js are written by stamp).
page_files="index.html page.css page.js layout.js tar.js offline.js quorvix.webmanifest"
game_files="quorvix.js quorvix.wasm quorvix.data icons/quorvix-192.png icons/quorvix-512.png"
# Everything a static server needs, nothing else: what the release archive
# holds and what scripts/web/serve.py serves (listed in build-web/release.txt).
release_files="$page_files service-worker.js quorvix-build.js $game_files"

# quorvix-build.js: the facts the page takes from the game's headers, the
# build's name (a digest of every file the page loads) and the real sizes of
# the two large downloads, for the progress bar. service-worker.js: the
# worker with the build's name in it, so that a new build is a new worker,
# which replaces the old build's cache.
stamp() {
  cd "$out"
  # shellcheck disable=SC2086 # lists of names
  id=$(cat $page_files $game_files page/page-facts.js | sha256sum | cut -c1-16)
  {
    cat page/page-facts.js
    echo "self.quorvixBuild.id = '$id';"
    echo "self.quorvixBuild.bytes = { wasm: $(wc -c <quorvix.wasm), data: $(wc -c <quorvix.data) };"
    printf 'self.quorvixBuild.cached = ['
    for f in $page_files quorvix-build.js $game_files; do printf "'%s', " "$f"; done
    echo '];'
  } >quorvix-build.js
  { echo "// The worker of build $id."; cat "$top/web/service-worker.js"; } >service-worker.js
  # shellcheck disable=SC2086 # lists of names
  printf '%s\n' $release_files >release.txt
  cd - >/dev/null
}

# The release archive of the files release.txt lists.
release() {
  rm -f "$out/quorvix-web.zip"
  # shellcheck disable=SC2086 # lists of names
  (cd "$out" && python3 "$top/scripts/web/pack.py" quorvix-web.zip $release_files)
  echo "web release: $out/quorvix-web.zip"
}

case "${1:-8000}" in
  build)
    build
    ;;
  release)
    build
    release
    ;;
  test)
    build
    release
    # One line each when they pass; the whole output when they fail.
    quiet_run web.sh "$out/logs/wasm.log" "$top/tests/wasm/run.sh" "$out"
    echo "web.sh: $(tail -n 1 "$out/logs/wasm.log")"
    if [ -x "$top/tests/browser/run.sh" ]; then
      quiet_run web.sh "$out/logs/browser.log" "$top/tests/browser/run.sh" "$out"
      echo "web.sh: browser: $(sed -n 's/^# \(pass\|fail\) /\1 /p' "$out/logs/browser.log" | paste -sd ' ')"
    fi
    ;;
  *[!0-9]* | "")
    echo "usage: $0 [PORT] | build | release | test" >&2
    exit 2
    ;;
  *)
    port=$1
    build
    exec python3 "$top/scripts/web/serve.py" "$out" "$port"
    ;;
esac
