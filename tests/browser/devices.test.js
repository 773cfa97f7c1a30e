// The page on other devices and in other places: a notched phone in both
// orientations played through its touch buttons, with every button inside
// the safe area; its Full screen and Sound buttons; tablets; whole screen
// pixels at a fractional scale; a hidden tab; the release archive inside
// another site's frame; and a second visit with the network gone.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { before, after, test } = require('node:test');
const { WEB, TEST_TIMEOUT, TIMEOUT, startSession, pageUrl, pageState, waitFrames, pressKey, readCanvas, saveScreenshot } =
  require('./lib/browser');
const { startServer } = require('./lib/server');
const { waitForOfflineCopy } = require('./lib/offline');
const { isTitle, isOpening, isPlayStart, scrollFrom } = require('./lib/frames');

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const PHONE_LANDSCAPE = { ...PHONE, width: 844, height: 390 };
// A notched phone's safe-area insets, CSS pixels.
const NOTCH_PORTRAIT = { top: 47, right: 0, bottom: 34, left: 0 };
const NOTCH_LANDSCAPE = { top: 0, right: 47, bottom: 21, left: 47 };

let session;
before(async () => {
  session = await startSession();
});
after(async () => {
  if (session) await session.close();
});

async function openDevice(viewport, url = pageUrl(session.server), insets = null) {
  const page = await session.browser.newPage();
  page.setDefaultTimeout(TIMEOUT);
  await page.emulate({ viewport, userAgent: await session.browser.userAgent() });
  if (insets) {
    const cdp = await page.target().createCDPSession();
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  }
  page.log = [];
  page.on('console', (message) => page.log.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => page.log.push(`page error: ${error.message}`));
  await page.goto(url);
  return page;
}

// Reads the canvas once a frame until CHECK accepts it.
async function waitForCanvas(page, check, what, frames = 500) {
  const { frames: start } = await pageState(page);
  for (;;) {
    if (check(await readCanvas(page))) return;
    const { frames: now, state } = await pageState(page);
    if (state !== 'running' || now > start + frames)
      throw new Error(`${what} not seen within ${frames} frames (state ${state})\n${page.log.join('\n')}`);
    await waitFrames(page, now + 1);
  }
}

// Real touch events, several fingers at once: FINGERS maps a finger's id to
// the point it touches. touchDown puts a new finger down, touchUp lifts the
// ones no longer in FINGERS; each sends the whole set of fingers on the glass.
const touchPoints = (fingers) => [...fingers].map(([id, { x, y }]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 }));
async function touchDown(cdp, fingers) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: touchPoints(fingers) });
}
async function touchUp(cdp, fingers) {
  await cdp.send('Input.dispatchTouchEvent', { type: fingers.size ? 'touchMove' : 'touchEnd', touchPoints: touchPoints(fingers) });
}

async function centreOf(page, selector) {
  const handle = await page.$(selector);
  assert.ok(handle, `no element ${selector}`);
  const box = await handle.boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2, box };
}

const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

// Every button and status line shown, with its box in CSS pixels.
function shownBoxes(page) {
  return page.$$eval('button, #bar > span[id]', (nodes) => nodes.filter((node) => node.getClientRects().length > 0)
    .map((node) => {
      const { x, y, width, height } = node.getBoundingClientRect();
      return { name: node.ariaLabel || (node.tagName === 'BUTTON' ? node.textContent : node.id), x, y, width, height };
    }));
}

// None of them reaches into an inset of the safe area, nor covers another.
async function assertInsideSafeArea(page, viewport, insets) {
  const boxes = await shownBoxes(page);
  for (const box of boxes) {
    const inside = box.x >= insets.left && box.y >= insets.top && box.x + box.width <= viewport.width - insets.right
      && box.y + box.height <= viewport.height - insets.bottom;
    assert.ok(inside, `${box.name} ${JSON.stringify(box)} reaches into the insets ${JSON.stringify(insets)}`);
    for (const other of boxes)
      if (other !== box) assert.ok(!overlaps(box, other), `${box.name} covers ${other.name}`);
  }
  return boxes;
}

// For the docs' pictures: the insets shaded, as a notch and a home bar would be.
async function shadeInsets(page, insets) {
  if (!process.env.QUORVIX_SCREENSHOTS) return;
  await page.evaluate((insets) => {
    const band = (style) => {
      const node = document.createElement('div');
      node.className = 'test-inset';
      node.style.cssText = `position:fixed;background:rgba(255,80,80,0.35);pointer-events:none;z-index:9;${style}`;
      document.body.appendChild(node);
    };
    band(`left:0;right:0;top:0;height:${insets.top}px`);
    band(`left:0;right:0;bottom:0;height:${insets.bottom}px`);
    band(`left:0;top:0;bottom:0;width:${insets.left}px`);
    band(`right:0;top:0;bottom:0;width:${insets.right}px`);
  }, insets);
}

test('a notched phone in both orientations plays from the title through its touch buttons, two fingers at once, every button inside the safe area', { timeout: TEST_TIMEOUT * 2 }, async (t) => {
  for (const [orientation, viewport, insets] of [['portrait', PHONE, NOTCH_PORTRAIT], ['landscape', PHONE_LANDSCAPE, NOTCH_LANDSCAPE]]) {
    await t.test(orientation, async () => {
      const page = await openDevice(viewport, pageUrl(session.server), insets);
      await waitFrames(page, 10);
      const cdp = await page.target().createCDPSession();
      const canvas = (await centreOf(page, '#canvas')).box;
      const buttons = {};
      for (const name of ['Left', 'Right', 'Down', 'Jump']) {
        buttons[name] = await centreOf(page, `::-p-aria(${name})`);
        const { box } = buttons[name];
        assert.ok(box.width >= 44 && box.height >= 44, `${name} is ${box.width} x ${box.height} CSS pixels`);
        assert.ok(!overlaps(box, canvas), `${name} ${JSON.stringify(box)} covers the picture ${JSON.stringify(canvas)}`);
      }
      const fingers = new Map();
      const tapJump = async () => {
        fingers.set(2, buttons.Jump);
        await touchDown(cdp, fingers);
        await waitFrames(page, (await pageState(page)).frames + 3);
        fingers.delete(2);
        await touchUp(cdp, fingers);
        await waitFrames(page, (await pageState(page)).frames + 2);
      };
      await tapJump();
      await waitForCanvas(page, isOpening, 'the opening');
      await waitFrames(page, (await pageState(page)).frames + 10);
      await tapJump();
      await waitForCanvas(page, isPlayStart, 'the start of play');
      const start = await readCanvas(page);
      await waitFrames(page, (await pageState(page)).frames + 60);  // the ready pause
      // → held by one finger while another taps Jump.
      fingers.set(1, buttons.Right);
      await touchDown(cdp, fingers);
      await waitFrames(page, (await pageState(page)).frames + 10);
      fingers.set(2, buttons.Jump);
      await touchDown(cdp, fingers);
      await waitFrames(page, (await pageState(page)).frames + 3);
      assert.deepEqual(await page.$$eval('#touch button.held', (held) => held.map((b) => b.ariaLabel)), ['Right', 'Jump']);
      const shown = (await assertInsideSafeArea(page, viewport, insets)).map((box) => box.name);
      for (const name of ['Sound', 'Full screen', 'Quit', 'sound-line'])
        assert.ok(shown.includes(name), `${name} is not shown: ${shown}`);
      assert.ok(!overlaps((await centreOf(page, '::-p-aria(Full screen)')).box, canvas), 'Full screen covers the picture');
      await shadeInsets(page, insets);
      await saveScreenshot(page, `browser-phone-${orientation}`);
      await page.$$eval('.test-inset', (bands) => bands.forEach((band) => band.remove()));
      fingers.delete(2);
      await touchUp(cdp, fingers);
      await waitFrames(page, (await pageState(page)).frames + 2);
      assert.ok(await page.$eval('::-p-aria(Right)', (button) => button.classList.contains('held')),
        '→ is still held after the other finger let go of Jump');
      // Past the jump's landing; the camera may still be easing back a little, and
      // the belts and spikes that came into view move on their own.
      await waitFrames(page, (await pageState(page)).frames + 50);
      fingers.clear();
      await touchUp(cdp, fingers);
      const moved = scrollFrom(start, await readCanvas(page), 160);
      assert.ok(moved.share > 0.6 && moved.dx > 8, `the view should follow the character to the right: ${JSON.stringify(moved)}`);
      // A double tap and a swipe over the picture neither scroll nor zoom the page.
      const tap = new Map([[3, { x: canvas.x + 40, y: canvas.y + canvas.height / 2 }]]);
      for (let i = 0; i < 2; i++) {
        await touchDown(cdp, tap);
        await touchUp(cdp, new Map());
      }
      await page.touchscreen.touchStart(canvas.x + 40, canvas.y + canvas.height - 10);
      await page.touchscreen.touchMove(canvas.x + 40, canvas.y + 10);
      await page.touchscreen.touchEnd();
      assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]), [0, 0, 1]);
      assert.deepEqual(page.log.filter((line) => /^(error|page error):/.test(line)), []);
      await cdp.detach();
      await page.close();
    });
  }
});

test('on a tablet in landscape the picture takes one multiple less to leave the buttons its margins, or else they sit faint over its lower corners', { timeout: TEST_TIMEOUT }, async (t) => {
  // 1366 x 1024: 8 times leaves 43 CSS pixels beside the picture, 7 times 123.
  // 1024 x 768: 6 times leaves 32, 5 times 112, too narrow for two buttons.
  const cases = [
    ['1366 x 1024', { width: 1366, height: 1024 }, 7, 'beside'],
    ['1024 x 768', { width: 1024, height: 768 }, 6, 'over'],
  ];
  for (const [what, size, scale, place] of cases) {
    await t.test(what, async () => {
      const page = await openDevice({ ...size, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      await waitFrames(page, 3);
      const canvas = (await centreOf(page, '#canvas')).box;
      assert.equal(canvas.width, 320 * scale / 2);
      for (const name of ['Left', 'Right', 'Down', 'Jump']) {
        const { box } = await centreOf(page, `::-p-aria(${name})`);
        assert.ok(box.width >= 44, `${name} is ${box.width} CSS pixels wide`);
        const left = box.x + box.width / 2 < canvas.x + canvas.width / 2;
        assert.equal(left, name === 'Left' || name === 'Right', `${name} on its thumb's side`);
        if (place === 'beside') {
          assert.ok(!overlaps(box, canvas), `${name} ${JSON.stringify(box)} covers the picture ${JSON.stringify(canvas)}`);
        } else {
          const inside = box.x >= canvas.x && box.x + box.width <= canvas.x + canvas.width
            && box.y >= canvas.y + canvas.height / 2 && box.y + box.height <= canvas.y + canvas.height;
          assert.ok(inside, `${name} ${JSON.stringify(box)} over the lower half of ${JSON.stringify(canvas)}`);
        }
      }
      const opacity = await page.$eval('#touch-act', (group) => Number(getComputedStyle(group).opacity));
      assert.ok(place === 'beside' ? opacity === 1 : opacity < 0.6, `opacity ${opacity}`);
      await assertInsideSafeArea(page, size, { top: 0, right: 0, bottom: 0, left: 0 });
      await page.close();
    });
  }
});

test('on a phone, Full screen switches the page\'s full screen on and off, and Sound silences the game, also after a reload', { timeout: TEST_TIMEOUT }, async () => {
  const page = await openDevice(PHONE);
  await waitFrames(page, 3);
  const cdp = await page.target().createCDPSession();
  const tap = async (name) => {
    const point = await centreOf(page, `::-p-aria(${name})`);
    const fingers = new Map([[1, point]]);
    await touchDown(cdp, fingers);
    await touchUp(cdp, new Map());
  };
  // Sound: on at first; off goes quiet at once and is kept.
  const sound = () => page.evaluate(() => ({
    pressed: document.getElementById('sound').ariaPressed,
    line: document.getElementById('sound-line').textContent,
    gain: window.quorvixPage.module.SDL2.audio.scriptProcessorNode.quorvixGain.gain.value,
  }));
  assert.deepEqual(await sound(), { pressed: 'true', line: 'Sound starts at your first tap.', gain: 1 });
  await tap('Full screen');
  await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
  assert.equal(await page.$eval('::-p-aria(Full screen)', (button) => button.ariaPressed), 'true');
  await tap('Full screen');
  await page.waitForFunction(() => document.fullscreenElement === null);
  await tap('Sound');
  await page.waitForFunction(() => document.getElementById('sound').ariaPressed === 'false');
  assert.deepEqual(await sound(), { pressed: 'false', line: 'Sound off.', gain: 0 });
  await cdp.detach();
  await page.reload();
  await waitFrames(page, 3);
  assert.deepEqual(await sound(), { pressed: 'false', line: 'Sound off.', gain: 0 });
  await page.click('#sound');
  await page.waitForFunction(() => document.getElementById('sound').ariaPressed === 'true');
  assert.deepEqual(await sound(), { pressed: 'true', line: 'Sound on.', gain: 1 });
  await page.close();
});

test('at 844 x 390 and 3 screen pixels to the CSS pixel every game pixel is one solid block of the screenshot', { timeout: TEST_TIMEOUT }, async () => {
  const page = await openDevice(PHONE_LANDSCAPE);
  await waitFrames(page, 3);
  const box = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return [b.left, b.top, b.width, b.height].map((v) => v * devicePixelRatio);
  });
  const whole = box.map((v) => Math.round(v));
  assert.ok(box.every((v, i) => Math.abs(v - whole[i]) < 0.01), `the canvas's box in screen pixels: ${box}`);
  const [left, top, width] = whole;
  const scale = width / 320;
  assert.ok(Number.isInteger(scale) && whole[3] === 240 * scale, `a whole multiple of 320 x 240: ${whole}`);
  const png = await page.screenshot({ encoding: 'base64' });
  // Decoded by the browser itself, in a blank page (the game's page may not
  // fetch a data: address); a block is mixed when any of its pixels differs
  // from its first one. The picture's edges are checked too.
  const blank = await session.browser.newPage();
  const mixed = await blank.evaluate(async (data, left, top, scale) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const copy = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = copy.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const { data: rgba, width } = context.getImageData(0, 0, bitmap.width, bitmap.height);
    const at = (x, y) => rgba.slice((y * width + x) * 4, (y * width + x) * 4 + 3).join(',');
    let blocks = 0;
    for (let row = 0; row < 240; row++) {
      for (let column = 0; column < 320; column++) {
        const first = at(left + column * scale, top + row * scale);
        let same = true;
        for (let y = 0; y < scale && same; y++)
          for (let x = 0; x < scale && same; x++) same = at(left + column * scale + x, top + row * scale + y) === first;
        if (!same) blocks++;
      }
    }
    return { blocks, outside: at(left - 1, top + 100), inside: at(left, top + 100), size: [bitmap.width, bitmap.height] };
  }, png, left, top, scale);
  await blank.close();
  assert.deepEqual(mixed.size, [844 * 3, 390 * 3]);
  assert.equal(mixed.blocks, 0, `mixed blocks: ${JSON.stringify(mixed)}`);
  assert.notEqual(mixed.outside, mixed.inside, 'the picture starts at its box');
  await page.close();
});

test('a hidden or frozen page stops its frames and its sound, and goes on when shown again and clicked, without catching up', { timeout: TEST_TIMEOUT }, async () => {
  const page = await openDevice({ width: 640, height: 480 });
  await waitFrames(page, 5);
  await pressKey(page, 'ArrowUp');  // starts the sound
  const audio = () => page.evaluate(() => window.quorvixPage.module.SDL2.audioContext.state);
  await page.waitForFunction(() => window.quorvixPage.module.SDL2.audioContext.state === 'running');
  const other = await session.browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden);
  const hiddenAt = (await pageState(page)).frames;
  // The other page shows 60 frames of its own meanwhile.
  await other.evaluate(() => new Promise((resolve) => {
    let n = 0;
    const step = () => (++n >= 60 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }));
  const { frames: stillAt } = await pageState(page);
  assert.ok(stillAt <= hiddenAt + 1, `frames went on while hidden: ${hiddenAt} then ${stillAt}`);
  assert.equal(await audio(), 'suspended');
  // Frozen by the browser and woken again while still hidden: still paused.
  const cdp = await page.target().createCDPSession();
  await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
  await cdp.send('Page.setWebLifecycleState', { state: 'active' });
  assert.equal((await pageState(page)).frames, stillAt);
  await cdp.detach();
  // Shown again, the page waits for the player, who lost it from view.
  await page.bringToFront();
  await page.waitForFunction(() => !document.hidden);
  assert.equal(await page.$eval('#away', (line) => (line.hidden ? '' : line.textContent)), 'Paused. Click or tap to play.');
  assert.equal((await pageState(page)).frames, stillAt);
  await page.mouse.click(320, 240);
  await waitFrames(page, stillAt + 11);
  assert.equal(await audio(), 'running');
  // No burst of frames to catch up: ten frames after the pause take at least
  // the time of eight at the game's pace.
  const times = await page.evaluate((from) => window.quorvixPage.frameTimes.slice(-1 - (window.quorvixPage.frames - from)),
    stillAt + 1);
  assert.ok(times.length >= 11 && times[10] - times[0] >= 160, `the frames after the pause: ${times.slice(0, 11).map((t) => t.toFixed(0))}`);
  await other.close();
  await page.close();
});

test('a host page on another origin embeds the release archive: a click and z start the opening, and ↓ leaves the host where it is', { timeout: TEST_TIMEOUT }, async () => {
  const archive = path.join(WEB, 'quorvix-web.zip');
  assert.ok(fs.existsSync(archive), `${archive} is missing: run scripts/web.sh release`);
  // Unpacked under a folder of its own, as a portal would serve it.
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvix-portal-'));
  const folder = path.join(root, 'games', 'quorvix');
  fs.mkdirSync(folder, { recursive: true });
  execFileSync('python3', ['-m', 'zipfile', '-e', archive, folder]);
  const game = await startServer(root);
  const host = await startServer(fs.mkdtempSync(path.join(os.tmpdir(), 'quorvix-host-')));
  // A page like a game portal's: a heading, the game's frame, text below,
  // tall enough to scroll.
  host.put('/host.html', `<!doctype html><title>Games</title>
<body style="margin:0;height:4000px;font:16px sans-serif;background:#eef0f4">
<h1 style="margin:0;padding:12px 24px;background:#2d4a8a;color:#fff;font-size:22px">Games — Quorvix 2007</h1>
<iframe id="game" src="${game.origin}/games/quorvix/index.html" width="640" height="480" allow="fullscreen"
 style="display:block;margin:16px 24px;border:0;box-shadow:0 2px 8px #0004"></iframe>
<p style="margin:0 24px">Arrow keys to walk, z or space to jump. Played in the frame of another site.</p></body>`);
  const page = await session.browser.newPage();
  try {
    page.setDefaultTimeout(TIMEOUT);
    await page.setViewport({ width: 720, height: 620 });
    await page.goto(`${host.origin}/host.html`);
    const frameHandle = await page.waitForSelector('#game');
    const frame = await frameHandle.contentFrame();
    await frame.waitForFunction(() => window.quorvixPage && window.quorvixPage.frames >= 10);
    const box = await frameHandle.boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    assert.ok(isTitle(await readCanvas(frame)), 'the click alone does not leave the title');
    await saveScreenshot(page, 'browser-portal');
    const framesOf = () => frame.evaluate(() => window.quorvixPage.frames);
    const hold = async (key, frames) => {
      const now = await framesOf();
      await page.keyboard.down(key);
      await frame.waitForFunction((n) => window.quorvixPage.frames >= n, { polling: 'raf' }, now + frames);
      await page.keyboard.up(key);
      await frame.waitForFunction((n) => window.quorvixPage.frames >= n, { polling: 'raf' }, now + frames + 2);
    };
    await hold('z', 3);
    frame.log = [];
    await waitForCanvas(frame, isOpening, 'the opening, after a click and z');
    await hold('ArrowDown', 10);
    await hold('Space', 3);
    assert.equal(await page.evaluate(() => window.scrollY), 0, 'the host page scrolled');
    assert.equal(await frame.evaluate(() => window.quorvixPage.state), 'running');
  } finally {
    await page.close();
    await game.close();
    await host.close();
    fs.rmSync(root, { recursive: true, force: true });
  }
});

test('after one visit the page shows the title with the network gone, and a new build replaces only its folder\'s old caches', { timeout: TEST_TIMEOUT }, async () => {
  const server = await startServer(WEB);
  const url = `${server.origin}/index.html`;
  const page = await session.browser.newPage();
  try {
    page.setDefaultTimeout(TIMEOUT);
    await page.goto(url);
    await waitFrames(page, 1);
    // The worker takes the page over, and the build's files are kept.
    await waitForOfflineCopy(page);
    const cacheOf = (build) => page.evaluate(async (build) => window.quorvixOffline.cacheName(
      (await navigator.serviceWorker.ready).scope, build || window.quorvixPage.build), build);
    assert.deepEqual(await page.evaluate(() => caches.keys()), [await cacheOf()]);
    // Caches of the old naming: this folder's goes with the next build,
    // another folder's stays.
    await page.evaluate(async (origin) => {
      await (await caches.open('quorvix-0123456789abcdef')).put(`${origin}/index.html`, new Response('old'));
      await (await caches.open('quorvix-fedcba9876543210')).put(`${origin}/other/index.html`, new Response('other'));
    }, server.origin);
    // A new build on the server: its worker replaces the old build's cache.
    const next = 'a-later-build';
    const buildFacts = fs.readFileSync(path.join(WEB, 'quorvix-build.js'), 'utf8');
    server.put('/quorvix-build.js', buildFacts.replace(/^self\.quorvixBuild\.id = .*$/m, `self.quorvixBuild.id = '${next}';`));
    server.put('/service-worker.js', `// The worker of build ${next}.\n`
      + fs.readFileSync(path.join(WEB, 'service-worker.js'), 'utf8').split('\n').slice(1).join('\n'));
    await page.reload();
    const expected = JSON.stringify([await cacheOf(next), 'quorvix-fedcba9876543210'].sort());
    // The page asks for the new build on its visit; on a loaded machine
    // Chromium sometimes starts that check late, so it is asked again while
    // nothing is installing.
    await page.waitForFunction(async (names) => {
      if (JSON.stringify((await caches.keys()).sort()) === names) return true;
      const registration = await navigator.serviceWorker.getRegistration();
      if (registration && !registration.installing && !registration.waiting) registration.update().catch(() => {});
      return false;
    }, { polling: 1000 }, expected);
    await server.close();
    await page.reload();
    await waitFrames(page, 3);
    assert.ok(isTitle(await readCanvas(page)), 'the title, offline');
  } finally {
    await page.close();
    await server.close().catch(() => {});
  }
});
