// The page as a portal hosts it: two copies of other builds on one site, each
// with its own offline cache; a first visit that downloads each large file
// once; a player who clicks into the portal's page and comes back; addresses
// of other sites refused, also by the page's content policy; and a fault of
// the WebAssembly code ending the run with a line.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { before, after, test } = require('node:test');
const { WEB, TEST_TIMEOUT, TIMEOUT, startSession, openPage, pageState, waitFrames, pressKey, readCanvas, waitForEnd,
  saveScreenshot } = require('./lib/browser');
const { startServer } = require('./lib/server');
const { waitForOfflineCopy } = require('./lib/offline');
const { isTitle, isOpening } = require('./lib/frames');

let session;
before(async () => {
  session = await startSession();
});
after(async () => {
  if (session) await session.close();
});

// The release archive unpacked under ROOT/FOLDER, as a portal serves an
// upload; with BUILD, renamed to that build (its worker and cache change).
function unpackRelease(root, folder, build) {
  const archive = path.join(WEB, 'quorvix-web.zip');
  assert.ok(fs.existsSync(archive), `${archive} is missing: run scripts/web.sh release`);
  const where = path.join(root, folder);
  fs.mkdirSync(where, { recursive: true });
  execFileSync('python3', ['-m', 'zipfile', '-e', archive, where]);
  if (build) {
    const facts = path.join(where, 'quorvix-build.js');
    fs.writeFileSync(facts, fs.readFileSync(facts, 'utf8')
      .replace(/^self\.quorvixBuild\.id = .*$/m, `self.quorvixBuild.id = '${build}';`));
    const worker = path.join(where, 'service-worker.js');
    fs.writeFileSync(worker, `// The worker of build ${build}.\n`
      + fs.readFileSync(worker, 'utf8').split('\n').slice(1).join('\n'));
  }
}

test('two copies of other builds on one site download each large file once, keep their own caches and both play offline', { timeout: TEST_TIMEOUT * 2 }, async () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvix-site-'));
  unpackRelease(root, 'games/quorvix');
  unpackRelease(root, 'games/quorvix-beta', 'beta-build');
  const site = await startServer(root);
  const pages = [];
  try {
    const names = [];
    for (const folder of ['games/quorvix', 'games/quorvix-beta']) {
      const page = await session.browser.newPage();
      page.setDefaultTimeout(TIMEOUT);
      pages.push(page);
      await page.goto(`${site.origin}/${folder}/`);
      await waitFrames(page, 1);
      names.push(await waitForOfflineCopy(page));
      for (const file of ['quorvix.wasm', 'quorvix.data']) {
        const asked = site.requests.filter((name) => name === `/${folder}/${file}`).length;
        assert.equal(asked, 1, `${folder}/${file} was asked for ${asked} times on the first visit`);
      }
    }
    assert.notEqual(names[0], names[1]);
    assert.deepEqual(await pages[1].evaluate(() => caches.keys().then((keys) => keys.sort())), [...names].sort());
    await site.close();
    for (const page of pages) {
      await page.bringToFront();  // a page in the background is held
      await page.reload();
      await waitFrames(page, 10);
      assert.ok(isTitle(await readCanvas(page)), `the title of ${page.url()}, offline`);
      await pressKey(page, 'z');
      for (;;) {
        if (isOpening(await readCanvas(page))) break;
        await waitFrames(page, (await pageState(page)).frames + 1);
      }
    }
  } finally {
    for (const page of pages) await page.close();
    await site.close().catch(() => {});
    fs.rmSync(root, { recursive: true, force: true });
  }
});

test('in a portal\'s frame, a click in the portal\'s text box holds the game with a line, and a click on the game goes on without a burst', { timeout: TEST_TIMEOUT }, async () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvix-portal-'));
  unpackRelease(root, 'games/quorvix');
  const game = await startServer(root);
  const host = await startServer(fs.mkdtempSync(path.join(os.tmpdir(), 'quorvix-host-')));
  host.put('/host.html', `<!doctype html><title>Games</title>
<body style="margin:0;font:16px sans-serif;background:#eef0f4">
<div style="padding:12px 24px;background:#2d4a8a;color:#fff"><b style="font-size:22px">Games</b>
 <input id="search" placeholder="Search games" style="margin-left:24px;font:inherit;padding:4px 8px"></div>
<iframe id="game" src="${game.origin}/games/quorvix/" width="640" height="480"
 allow="fullscreen; autoplay; gamepad" style="display:block;margin:16px 24px;border:0"></iframe></body>`);
  const page = await session.browser.newPage();
  try {
    page.setDefaultTimeout(TIMEOUT);
    await page.setViewport({ width: 700, height: 580 });
    await page.goto(`${host.origin}/host.html`);
    const frameHandle = await page.waitForSelector('#game');
    const frame = await frameHandle.contentFrame();
    const framesOf = () => frame.evaluate(() => window.quorvixPage.frames);
    await frame.waitForFunction(() => window.quorvixPage && window.quorvixPage.frames >= 10);
    const box = await frameHandle.boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);  // the game has the focus
    await frame.waitForFunction(() => window.quorvixPage.module.SDL2.audioContext.state === 'running');
    await page.click('#search');
    await frame.waitForFunction(() => !document.getElementById('away').hidden);
    const heldAt = await framesOf();
    await page.keyboard.type('tuk');
    // The host shows 150 frames of its own (about 3 s) meanwhile.
    await page.evaluate(() => new Promise((resolve) => {
      let n = 0;
      const step = () => (++n >= 150 ? resolve() : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }));
    const stillAt = await framesOf();
    assert.ok(stillAt <= heldAt + 2, `frames went on while away: ${heldAt} then ${stillAt}`);
    assert.equal(await frame.evaluate(() => window.quorvixPage.module.SDL2.audioContext.state), 'suspended');
    assert.equal(await frame.$eval('#away', (line) => line.textContent), 'Paused. Click or tap to play.');
    assert.equal(await page.$eval('#search', (input) => input.value), 'tuk');
    await saveScreenshot(page, 'browser-portal-away');
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await frame.waitForFunction((n) => window.quorvixPage.frames >= n, { polling: 'raf' }, stillAt + 11);
    assert.ok(await frame.$eval('#away', (line) => line.hidden));
    // No burst of frames to catch up: ten frames after the pause take at least
    // the time of eight at the game's pace.
    const times = await frame.evaluate((from) => window.quorvixPage.frameTimes.slice(-1 - (window.quorvixPage.frames - from)),
      stillAt + 1);
    assert.ok(times[10] - times[0] >= 160, `the frames after the pause: ${times.slice(0, 11).map((t) => t.toFixed(0))}`);
  } finally {
    await page.close();
    await game.close();
    await host.close();
    fs.rmSync(root, { recursive: true, force: true });
  }
});

test('in a frame that does not allow full screen, there is no Full screen button and F9 says why', { timeout: TEST_TIMEOUT }, async () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvix-portal-'));
  unpackRelease(root, 'games/quorvix');
  const game = await startServer(root);
  const host = await startServer(fs.mkdtempSync(path.join(os.tmpdir(), 'quorvix-host-')));
  host.put('/host.html', `<!doctype html><title>Games</title><body style="margin:0">
<iframe id="game" src="${game.origin}/games/quorvix/" width="900" height="480" style="border:0"></iframe></body>`);
  const page = await session.browser.newPage();
  try {
    page.setDefaultTimeout(TIMEOUT);
    await page.setViewport({ width: 960, height: 540 });
    await page.goto(`${host.origin}/host.html`);
    const frameHandle = await page.waitForSelector('#game');
    const frame = await frameHandle.contentFrame();
    await frame.waitForFunction(() => window.quorvixPage && window.quorvixPage.frames >= 3);
    const buttons = () => frame.$$eval('#bar button', (nodes) => nodes.filter((node) => node.getClientRects().length > 0)
      .map((node) => node.textContent));
    assert.deepEqual(await buttons(), ['Sound', 'Quit']);
    const box = await frameHandle.boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await frame.waitForFunction(() => document.getElementById('sound-line').textContent === 'Sound on.');
    await page.keyboard.press('F9');
    await frame.waitForFunction(() => /not allowed/.test(document.getElementById('sound-line').textContent));
    assert.equal(await frame.$eval('#sound-line', (line) => line.textContent),
      'Full screen is not allowed here: the site around the game must allow it.');
    assert.equal(await frame.evaluate(() => document.fullscreenElement), null);
  } finally {
    await page.close();
    await game.close();
    await host.close();
    fs.rmSync(root, { recursive: true, force: true });
  }
});

test('the page takes addresses of its own site only, and no download past 64 MiB', { timeout: TEST_TIMEOUT }, async (t) => {
  const other = await startServer(WEB);
  session.server.putEndless('/test/endless.data');
  try {
    const cases = [
      ['data on another site', { data: `${other.origin}/quorvix.data` },
        `data=${other.origin}/quorvix.data: the page loads files of its own site only`],
      ['a file on another site', { files: `/test/a.rec,${other.origin}/walk.rec` },
        `files=${other.origin}/walk.rec: the page loads files of its own site only`],
      ['data from a script address', { data: 'javascript:alert(1)' }, 'data=javascript:alert(1): the page loads files of its own site only'],
      ['data without end', { data: '/test/endless.data' }, 'endless.data is larger than 64 MiB: not loaded'],
    ];
    for (const [what, query, line] of cases) {
      await t.test(what, async () => {
        const page = await openPage(session, query);
        const end = await waitForEnd(page);
        assert.equal(end.state, 'failed');
        assert.equal(await page.$eval('#message', (node) => node.textContent), line);
        await page.close();
      });
    }
    assert.deepEqual(other.requests, []);
    // Under the page's content policy a script cannot reach another site either.
    const page = await openPage(session);
    await waitFrames(page, 1);
    const outcome = await page.evaluate((url) => new Promise((resolve) => {
      document.addEventListener('securitypolicyviolation', (event) => resolve(`refused: ${event.violatedDirective}`));
      fetch(url).then(() => resolve('fetched'), () => {});
    }), `${other.origin}/quorvix.data`);
    assert.equal(outcome, 'refused: connect-src');
    assert.deepEqual(other.requests, []);
    assert.deepEqual(page.log.filter((line) => /^(error|page error):/.test(line) && !/Content Security Policy/.test(line)), []);
    await page.close();
  } finally {
    await other.close();
  }
});
