#!/bin/sh
# Installs the locked puppeteer-core (and nothing else, no browser) into
# tests/browser/node_modules; does nothing when the lockfile has not changed
# since the last install. Used by run.sh and scripts/perf/web.sh.
set -eu
cd "$(dirname "$0")"
if ! cmp -s package-lock.json node_modules/.installed-lock.json 2>/dev/null; then
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.installed-lock.json
fi
