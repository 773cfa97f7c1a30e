// The golden frames of the replay tests, taken again in the page: each line of
// tests/replay/golden/frames.txt is played by the page's replay hook up to its
// frame, which must equal the committed BMP pixel for pixel.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { before, after, test } = require('node:test');
const { TEST_TIMEOUT, startSession, openPage, readCanvas } = require('./lib/browser');
const { readBmpFile, writeBmp, firstDifference, describeDifference } = require('./lib/bmp');
const { GOLDEN } = require('./lib/frames');

const FAILURES = path.join(__dirname, 'failures');

// NAME FRAME OPTIONS..., with the files the options name served to the page
// and passed to the game by their base names.
function goldenCases() {
  return fs.readFileSync(path.join(GOLDEN, 'frames.txt'), 'utf8').split('\n')
    .filter((line) => line.trim() && !line.startsWith('#'))
    .map((line) => {
      const [name, frame, ...options] = line.trim().split(/\s+/);
      const files = [];
      const args = options.map((option, i) => {
        if (!['--input', '--map'].includes(options[i - 1])) return option;
        files.push(path.resolve(GOLDEN, option));
        return path.basename(option);
      });
      return { name, frame: Number(frame), args: [...args, '--hold', frame], files };
    });
}

let session;
before(async () => {
  session = await startSession();
});
after(async () => {
  if (session) await session.close();
});

for (const golden of goldenCases()) {
  test(`golden frame ${golden.name}: frame ${golden.frame} of ${golden.args.join(' ')}`, { timeout: TEST_TIMEOUT }, async () => {
    for (const file of golden.files) session.server.put(`/test/${path.basename(file)}`, fs.readFileSync(file));
    const page = await openPage(session, {
      args: golden.args.join(' '),
      files: golden.files.map((file) => `/test/${path.basename(file)}`).join(','),
    });
    await page.waitForFunction(() => window.quorvixPage.held !== null || window.quorvixPage.state !== 'running');
    const state = await page.evaluate(() => ({ held: window.quorvixPage.held, line: window.quorvixPage.lastLine }));
    assert.equal(state.held, golden.frame, `the run did not stop at frame ${golden.frame}: ${state.line}\n${page.log.join('\n')}`);
    const actual = await readCanvas(page);
    await page.close();
    const expected = readBmpFile(path.join(GOLDEN, `${golden.name}.bmp`));
    const difference = firstDifference(expected, actual);
    if (difference) {
      fs.mkdirSync(FAILURES, { recursive: true });
      writeBmp(path.join(FAILURES, `${golden.name}.actual.bmp`), actual);
    }
    assert.equal(difference, null, difference
      && `${golden.name} (frame ${golden.frame}): ${describeDifference(difference)}; the page's frame is in ${FAILURES}`);
  });
}
