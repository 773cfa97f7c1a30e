// A browser that cannot start ends the browser tests within moments, with the
// browser's own reason on one line, and fails them: a stand-in Chromium that
// prints what Debian's prints without a usable sandbox and exits at once.
'use strict';
const assert = require('node:assert');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test, after } = require('node:test');

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvix-failfast-'));
after(() => fs.rmSync(folder, { recursive: true, force: true }));

function fakeBrowser(name, body) {
  const file = path.join(folder, name);
  fs.writeFileSync(file, `#!/bin/sh\n${body}\n`, { mode: 0o755 });
  return file;
}

const SANDBOX = '[4711:4711:1219/054000.000000:FATAL:zygote_host_impl_linux.cc(128)] No usable sandbox! '
  + 'If you are running on Ubuntu 23.10+ or another Linux distro that has disabled unprivileged user namespaces';

// Runs node with CHROMIUM set; a hang shows as a kill by the guard, which
// only a broken fail-fast path ever reaches.
function runNode(chromium, args) {
  // Without the runner's own mark, the inner node --test reports as a run of its own.
  const { NODE_TEST_CONTEXT, ...env } = process.env;
  const result = spawnSync(process.execPath, args, {
    cwd: __dirname,
    env: { ...env, CHROMIUM: chromium },
    encoding: 'utf8',
    timeout: 120000,
  });
  assert.strictEqual(result.signal, null, `node ${args.join(' ')} hung with CHROMIUM=${chromium}`);
  return result;
}

test('the check before the tests fails with the browser\'s reason on one line', () => {
  const cases = [
    { chromium: fakeBrowser('no-sandbox', `echo 'Starting.' >&2\necho '${SANDBOX}' >&2\nexit 1`),
      reason: /did not start \(exit status 1\): No usable sandbox! If you are running/ },
    { chromium: fakeBrowser('silent', 'exit 3'), reason: /did not start \(exit status 3\): it printed nothing/ },
    { chromium: fakeBrowser('plain', 'echo "cannot open display" >&2\nexit 1'), reason: /: cannot open display$/ },
    { chromium: path.join(folder, 'missing'), reason: /did not start: .*missing/ },
  ];
  for (const { chromium, reason } of cases) {
    const result = runNode(chromium, ['lib/check-browser.js']);
    assert.strictEqual(result.status, 1, `${chromium}: ${result.stderr}`);
    const lines = result.stderr.trim().split('\n');
    assert.strictEqual(lines.length, 1, `${chromium}: more than one line:\n${result.stderr}`);
    assert.match(lines[0], reason);
  }
});

test('a browser test file ends and fails when the browser cannot start', () => {
  const result = runNode(fakeBrowser('no-sandbox-2', `echo '${SANDBOX}' >&2\nexit 1`), ['--test', 'golden.test.js']);
  assert.notStrictEqual(result.status, 0, result.stdout);
  assert.match(result.stdout, /did not start \(exit status 1\): No usable sandbox!/);
});
