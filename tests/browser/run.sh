#!/bin/sh
# The browser tests: the game's page served from the web build on 127.0.0.1
# and driven in Debian's headless Chromium through puppeteer-core, whose
# locked version npm installs here (it downloads no browser).
#   tests/browser/run.sh [WEB_BUILD_DIR]        (build-web/ by default)
# Exits non-zero when a test fails.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
web=$(cd "${1:-$top/build-web}" 2>/dev/null && pwd) || { echo "no web build in ${1:-$top/build-web}: run scripts/web.sh build" >&2; exit 2; }
for f in index.html page.js layout.js offline.js tar.js quorvix-build.js quorvix.js quorvix.wasm quorvix.data quorvix-web.zip; do
  [ -f "$web/$f" ] || { echo "$web/$f is missing: run scripts/web.sh release" >&2; exit 2; }
done
command -v chromium >/dev/null || { echo "chromium is missing: scripts/deps.sh web installs it" >&2; exit 2; }
"$here/install.sh"
cd "$here"
rm -rf failures
export QUORVIX_WEB="$web"
# A browser that cannot start ends the run here, with its reason on one line.
node lib/check-browser.js
exec node --test tar.test.js layout.test.js page.test.js devices.test.js portal.test.js golden.test.js failfast.test.js
