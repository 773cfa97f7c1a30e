// The game's page in headless Chromium: loading, the title, keys into play,
// F12, quitting and playing again, failures shown on the page, and the
// canvas's scaling. Each test opens a page of its own.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { before, after, test } = require('node:test');
const { startServer } = require('./lib/server');
const { WEB, TEST_TIMEOUT, startSession, openPage, pageState, waitFrames, holdKey, pressKey, readCanvas, waitForEnd } =
  require('./lib/browser');
const { readBmpFile, firstDifference, describeDifference } = require('./lib/bmp');
const { golden, TITLE_SHAKE, isTitle, isOpening, isPlayStart, scrollFrom } = require('./lib/frames');

let session;
before(async () => {
  session = await startSession();
});
after(async () => {
  if (session) await session.close();
});

// Reads the canvas once a frame until CHECK accepts it, for at most FRAMES
// frames of the game; gives the frame accepted.
async function waitForCanvas(page, check, what, frames = 500) {
  const { frames: start } = await pageState(page);
  for (;;) {
    const frame = await readCanvas(page);
    if (check(frame)) return frame;
    const { frames: now, state } = await pageState(page);
    if (state !== 'running' || now > start + frames)
      throw new Error(`${what} not seen within ${frames} frames (state ${state})\n${page.log.join('\n')}`);
    await waitFrames(page, now + 1);
  }
}

// The progress bar's total: the code and the data at their real sizes.
function downloadTotal() {
  return ['quorvix.wasm', 'quorvix.data'].reduce((sum, file) => sum + fs.statSync(path.join(WEB, file)).size, 0);
}

test('the page loads into the title, drawn as the golden title frame, and a key starts the sound', { timeout: TEST_TIMEOUT }, async () => {
  const page = await openPage(session);
  await waitFrames(page, 1);
  const difference = firstDifference(golden('title'), await readCanvas(page), [TITLE_SHAKE]);
  assert.equal(difference, null, difference && `title: ${describeDifference(difference)}`);
  assert.equal(await page.title(), 'Quorvix 2007');
  // The progress bar counted the code and the data against their sizes, and is gone.
  const total = downloadTotal();
  assert.deepEqual(await page.$eval('#loader', (loader) => [loader.hidden, loader.querySelector('progress').max,
    loader.querySelector('progress').value]), [true, total, total]);
  const soundLine = () => page.$eval('#sound-line', (line) => (line.hidden ? '' : line.textContent));
  const audioState = () => page.evaluate(() => window.quorvixPage.module.SDL2.audioContext.state);
  assert.match(await soundLine(), /first click, tap or key press/);
  await pressKey(page, 'ArrowUp');
  await page.waitForFunction(() => document.getElementById('sound-line').textContent === 'Sound on.');
  assert.equal(await audioState(), 'running');
  await page.close();
});

test('served compressed, the progress bar still counts against the real total', { timeout: TEST_TIMEOUT }, async () => {
  const server = await startServer(WEB, { compress: true });
  const page = await session.browser.newPage();
  try {
    const encodings = new Map();
    page.on('response', (response) => encodings.set(path.basename(new URL(response.url()).pathname),
      response.headers()['content-encoding']));
    // The bar's last figures before it goes.
    await page.evaluateOnNewDocument(() => {
      new MutationObserver((changes) => {
        const bar = changes[changes.length - 1].target;
        if (bar.id === 'progress') window.lastProgress = [bar.value, bar.max];
      }).observe(document, { attributes: true, subtree: true, attributeFilter: ['value', 'max'] });
    });
    await page.goto(`${server.origin}/index.html`);
    await waitFrames(page, 1);
    assert.equal(encodings.get('quorvix.wasm'), 'gzip');
    assert.equal(encodings.get('quorvix.data'), 'gzip');
    const total = downloadTotal();
    assert.deepEqual(await page.evaluate(() => window.lastProgress), [total, total]);
  } finally {
    await page.close();
    await server.close();
  }
});

// A gamepad as the browser's Gamepad API shows one once a button is pressed:
// no pad can be plugged in here, so the page gets one made of plain objects.
function standInGamepad() {
  let pad = { id: 'stand-in pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  navigator.getGamepads = () => [pad, null, null, null];
  const announce = (type) => {
    const event = new Event(type);
    Object.defineProperty(event, 'gamepad', { value: pad });
    window.dispatchEvent(event);
  };
  window.standInPad = {
    connect() {
      announce('gamepadconnected');
    },
    // Pulls the pad out, then plugs in another one in its place.
    replace() {
      pad.connected = false;
      navigator.getGamepads = () => [null, null, null, null];
      announce('gamepaddisconnected');
      pad = { ...pad, id: 'second stand-in pad', connected: true, timestamp: pad.timestamp + 1,
        axes: [0, 0, 0, 0], buttons: pad.buttons.map(() => ({ pressed: false, touched: false, value: 0 })) };
      navigator.getGamepads = () => [pad, null, null, null];
      announce('gamepadconnected');
    },
    set(button, axisX) {
      for (const [i, state] of pad.buttons.entries()) {
        state.pressed = state.touched = i === button;
        state.value = i === button ? 1 : 0;
      }
      pad.axes[0] = axisX;
      pad.timestamp += 1;
    },
  };
}

// Holds a button (or the stick to the right) for FRAMES frames.
async function holdPad(page, button, axisX, frames) {
  const { frames: now } = await pageState(page);
  await page.evaluate((b, x) => window.standInPad.set(b, x), button, axisX);
  await waitFrames(page, now + frames);
  await page.evaluate(() => window.standInPad.set(-1, 0));
  await waitFrames(page, now + frames + 2);
}

const CONTROLS = [
  { name: 'z and the right arrow', jump: (page) => pressKey(page, 'z'),
    right: (page) => holdKey(page, 'ArrowRight', 40) },
  { name: 'a gamepad\'s button 0 and stick, with the pad replaced by another in the opening', beforeLoad: standInGamepad,
    connect: (page) => page.evaluate(() => window.standInPad.connect()),
    between: (page) => page.evaluate(() => window.standInPad.replace()),
    jump: (page) => holdPad(page, 0, 0, 3), right: (page) => holdPad(page, -1, 1, 40) },
];

for (const controls of CONTROLS) {
  test(`${controls.name}: jump leads to the opening and then to play, where right walks the character`,
    { timeout: TEST_TIMEOUT }, async () => {
      const page = await openPage(session, {}, { beforeLoad: controls.beforeLoad });
      await waitFrames(page, 10);  // the title takes a press from its sixth frame on
      if (controls.connect) {
        await controls.connect(page);
        await waitFrames(page, 12);
      }
      await controls.jump(page);
      await waitForCanvas(page, isOpening, 'the opening');
      if (controls.between) await controls.between(page);
      await waitFrames(page, (await pageState(page)).frames + 10);
      await controls.jump(page);
      const start = await waitForCanvas(page, isPlayStart, 'the start of play');
      // The ready pause lasts about a second; then the character takes keys.
      await waitFrames(page, (await pageState(page)).frames + 60);
      await controls.right(page);
      const moved = scrollFrom(start, await readCanvas(page));
      assert.ok(moved.share > 0.95 && moved.dx > 8 && moved.dy === 0,
        `the view should follow the character to the right: ${JSON.stringify(moved)}`);
      await page.close();
    });
}

test('F12 downloads screenshot.bmp, 320 x 240, of the frame shown', { timeout: TEST_TIMEOUT }, async () => {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvix-downloads-'));
  const page = await openPage(session);
  try {
    const cdp = await session.browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    const started = new Promise((resolve) => cdp.on('Browser.downloadWillBegin', resolve));
    const finished = new Promise((resolve) => cdp.on('Browser.downloadProgress', (event) => {
      if (event.state !== 'inProgress') resolve(event.state);
    }));
    await waitFrames(page, 2);
    await pressKey(page, 'F12');
    assert.equal((await started).suggestedFilename, 'screenshot.bmp');
    assert.equal(await finished, 'completed');
    const shot = readBmpFile(path.join(downloads, 'screenshot.bmp'));
    assert.deepEqual([shot.width, shot.height], [320, 240]);
    assert.ok(isTitle(shot), 'the screenshot shows the title');
    await cdp.detach();
  } finally {
    await page.close();
    fs.rmSync(downloads, { recursive: true, force: true });
  }
});

test('F9 puts the canvas in full screen and back; F10 hides and shows the cursor over it', { timeout: TEST_TIMEOUT }, async () => {
  const page = await openPage(session, {}, { viewport: { width: 800, height: 600 } });
  await waitFrames(page, 3);
  const look = () => page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return [document.fullscreenElement === document.documentElement, box.width, getComputedStyle(canvas).cursor];
  });
  const steps = [  // key, then the page in full screen?, canvas width, cursor
    ['F9', true, 640, 'default'],
    ['F9', false, 640, 'default'],
    ['F10', false, 640, 'none'],
    ['F10', false, 640, 'default'],
  ];
  for (const [i, [key, ...expected]] of steps.entries()) {
    await pressKey(page, key);
    // The pointer over the canvas, where a player sees the cursor: the game
    // sets the canvas's cursor while the pointer is over it. (Chromium 150
    // puts the pointer at 0,0 on entering full screen, off the canvas after.)
    await page.mouse.move(400, 300);
    await page.waitForFunction((want) => {
      const canvas = document.getElementById('canvas');
      return (document.fullscreenElement === document.documentElement) === want[0]
        && canvas.getBoundingClientRect().width === want[1]
        && getComputedStyle(canvas).cursor === want[2];
    }, { timeout: 10000 }, expected).catch(() => {});
    assert.deepEqual(await look(), expected, `step ${i + 1}: ${key}`);
  }
  await page.close();
});

test('Escape and the page\'s Quit end the run with its line, and Play again starts a new one, with nothing logged as an error', { timeout: TEST_TIMEOUT }, async () => {
  // A window with room for the status bar below the picture.
  const fetched = new Map();
  const page = await openPage(session, {}, { viewport: { width: 800, height: 600 }, onRequest: (url) => {
    const name = path.basename(new URL(url).pathname);
    fetched.set(name, (fetched.get(name) || 0) + 1);
  } });
  const quitWays = [
    ['Escape', () => page.keyboard.down('Escape')],  // held: the run ends within a frame
    ['the Quit button', () => page.click('#quit')],
  ];
  for (const [run, [way, quit]] of quitWays.entries()) {
    await waitFrames(page, 3);
    assert.ok(isTitle(await readCanvas(page)), `run ${run + 1} starts at the title`);
    await quit();
    const end = await waitForEnd(page);
    await page.keyboard.up('Escape');
    assert.deepEqual([end.state, end.lastLine, end.exitStatus, end.runs], ['ended', 'dYarn system quit.', 0, run + 1], way);
    assert.equal(await page.$eval('#end-line', (line) => line.textContent), 'dYarn system quit.');
    assert.equal(await page.$('#canvas'), null, 'the finished run\'s canvas is gone');
    await page.click('#play-again');
  }
  await waitFrames(page, 3);
  // Every run took the code and the data of the one download.
  assert.deepEqual([fetched.get('quorvix.wasm'), fetched.get('quorvix.data')], [1, 1]);
  const errors = page.log.filter((line) => /^(error|page error):/.test(line));
  assert.deepEqual(errors, [], `the console of the run:\n${page.log.join('\n')}`);
  await page.close();
});

test('a failure to start shows its one line on the page', { timeout: TEST_TIMEOUT }, async (t) => {
  // Data files like the real one: without the tile sheet, and with it damaged.
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvix-data-'));
  const pack = () => execFileSync('tar', ['--format=ustar', '--sort=name', '--mtime=@0', '--owner=0', '--group=0',
    '--numeric-owner', '-cf', '-', '-C', work, 'resource'], { maxBuffer: 1 << 28 });
  execFileSync('tar', ['-xf', path.join(WEB, 'quorvix.data'), '-C', work]);
  fs.writeFileSync(path.join(work, 'resource/image/field.bmp'), 'BM not a picture');
  session.server.put('/test/bad-field.data', pack());
  fs.rmSync(path.join(work, 'resource/image/field.bmp'));
  session.server.put('/test/no-field.data', pack());
  fs.rmSync(work, { recursive: true, force: true });
  const whole = fs.readFileSync(path.join(WEB, 'quorvix.data'));
  session.server.put('/test/cut.data', whole.subarray(0, 5000));
  session.server.put('/test/tail.data', Buffer.concat([whole, Buffer.from('more')]));

  const cases = [
    ['a damaged picture in the data', { data: '/test/bad-field.data' }, null, 'ended',
      /^Yarn_loadBMP: resource\/image\/field\.bmp: /],
    ['a picture missing from the data', { data: '/test/no-field.data' }, null,
      'failed', 'no-field.data: resource/image/field.bmp is missing'],
    ['a data file cut short', { data: '/test/cut.data' }, null, 'failed', /^cut\.data: the archive ends inside resource\//],
    ['bytes after the end of the data', { data: '/test/tail.data' }, null, 'failed',
      `tail.data: bytes after the end of the archive, at byte ${whole.length}`],
    ['no data file', { data: '/test/missing.data' }, null, 'failed', '/test/missing.data could not be loaded (HTTP 404)'],
    ['no WebAssembly', {}, () => { delete window.WebAssembly; }, 'failed',
      'This browser cannot run WebAssembly, which the game needs.'],
  ];
  for (const [what, query, beforeLoad, state, line] of cases) {
    await t.test(what, async () => {
      const page = await openPage(session, query, { beforeLoad });
      const end = await waitForEnd(page);
      assert.equal(end.state, state);
      const shown = await page.$eval(state === 'ended' ? '#end-line' : '#message', (node) => node.textContent);
      if (line instanceof RegExp) assert.match(shown, line);
      else assert.equal(shown, line);
      assert.equal(end.lastLine, shown);
      await page.close();
    });
  }
});

// A decoder that reads or writes out of bounds, divides by zero or runs out
// of stack traps inside the WebAssembly sandbox. The shipped tunes decode
// cleanly, so the trap is raised here where the decoder takes its bytes: the
// first read of the opening's tune throws the error a trap throws.
test('a trap of the game\'s code while it reads a tune ends the run with one line on the page and silences it', { timeout: TEST_TIMEOUT }, async () => {
  const page = await openPage(session);
  await waitFrames(page, 10);
  await page.evaluate(() => {
    const FS = window.quorvixPage.module.FS;
    const read = FS.read;
    FS.read = function (stream, ...rest) {
      if (/tuk2\.ogg$/.test(stream.path || '')) throw new WebAssembly.RuntimeError('memory access out of bounds');
      return read.call(this, stream, ...rest);
    };
  });
  const context = await page.evaluateHandle(() => window.quorvixPage.module.SDL2.audioContext);
  await page.keyboard.press('z');
  const end = await waitForEnd(page);
  assert.deepEqual([end.state, end.exitStatus], ['ended', null]);
  const line = 'The game stopped on a fault of its code: memory access out of bounds';
  assert.equal(await page.$eval('#end-line', (node) => node.textContent), line);
  assert.equal(end.lastLine, line);
  await page.waitForFunction((audio) => audio.state === 'closed', {}, context);
  assert.equal(await page.$eval('#play-again', (button) => button.hidden || button.closest('[hidden]') !== null), false);
  await page.close();
});

test('the canvas takes the largest whole scale that fits, centred and without scroll bars', { timeout: TEST_TIMEOUT }, async () => {
  const page = await openPage(session, {}, { viewport: { width: 640, height: 480 } });
  await waitFrames(page, 1);
  const layout = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const bar = document.getElementById('bar').getBoundingClientRect();
    const root = document.documentElement;
    resolve({
      box: [box.left, box.top, box.width, box.height].map((v) => Math.round(v * devicePixelRatio)),
      scrolls: root.scrollWidth > root.clientWidth || root.scrollHeight > root.clientHeight,
      rendering: getComputedStyle(canvas).imageRendering,
      barClear: bar.right <= box.left || bar.left >= box.right || bar.bottom <= box.top || bar.top >= box.bottom,
    });
  })));
  // Window, screen pixels to a CSS pixel, then the canvas's place and size in
  // screen pixels. The status line and Quit take a side margin or a strip
  // below the picture, or are not shown where a strip would cost a step of scale.
  const sizes = [
    [640, 480, 1, [0, 0, 640, 480]],  // no room for the bar: it is not shown
    [639, 480, 1, [159, 120, 320, 240]],
    [1000, 700, 1, [180, 110, 640, 480]],
    [1300, 990, 1, [10, 15, 1280, 960]],
    [300, 200, 1, [0, 0, 320, 240], false],  // smaller than the picture: no room for anything
    [900, 700, 1.5, [35, 21, 1280, 960]],  // 4 screen pixels a game pixel, not 2 CSS pixels
    [640, 480, 2, [0, 0, 1280, 960]],
    [1366, 768, 1, [203, 24, 960, 720]],
    [1920, 1080, 2, [480, 0, 2880, 2160]],  // the bar in the side margin
    [1024, 768, 2, [64, 16, 1920, 1440]],
  ];
  for (const [width, height, deviceScaleFactor, box, barClear = true] of sizes) {
    await page.setViewport({ width, height, deviceScaleFactor });
    assert.deepEqual(await layout(), { box, scrolls: false, rendering: 'pixelated', barClear },
      `window ${width} x ${height} at ${deviceScaleFactor}`);
  }
  // The browser's own use of the game's keys (scrolling) is suppressed.
  const prevented = await page.evaluate(() => ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space', 'KeyA']
    .map((code) => !window.dispatchEvent(new KeyboardEvent('keydown', { code, cancelable: true }))));
  assert.deepEqual(prevented, [true, true, true, true, true, false]);
  await page.close();
});
