// Debian's Chromium, headless, driven by puppeteer-core, and the helpers the
// browser tests share: the page's URL, waiting on the page's frame counter,
// holding keys for a number of frames, reading the canvas.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { startServer } = require('./server');

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
// The web build to test: scripts/web.sh build leaves it in build-web/.
const WEB = path.resolve(process.env.QUORVIX_WEB || path.join(__dirname, '../../../build-web'));
// Generous: a loaded two-core machine may start the module slowly; nothing
// here waits on a clock, only on the page's state.
const TIMEOUT = 60000;
// A whole test: a hang (a download that never starts) fails instead of waiting.
const TEST_TIMEOUT = 240000;

// The browser's own reason for not starting, as one line: puppeteer's error
// quotes everything the browser printed, and the line that says why is its
// fatal one (for example "No usable sandbox!"), else the last it printed.
function launchFailure(error) {
  const message = String((error && error.message) || error);
  const quoted = /\nstderr:\n([\s\S]*?)\n\nTROUBLESHOOTING/.exec(message);
  if (!quoted) return `the browser (${CHROMIUM}) did not start: ${message.split('\n')[0]}`;
  // Chromium's log lines open with [pid:tid:time:LEVEL:file(line)].
  const lines = quoted[1].split('\n').map((line) => line.trim()).filter(Boolean);
  const line = lines.find((text) => /^\[[^\]]*:FATAL:/.test(text)) || lines.pop() || 'it printed nothing';
  const code = /Code: (\S+)/.exec(message);
  return `the browser (${CHROMIUM}) did not start${code ? ` (exit status ${code[1]})` : ''}: `
    + line.replace(/^\[[^\]]*\]\s*/, '');
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvix-chromium-'));
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--force-color-profile=srgb', '--mute-audio',
    `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: CHROMIUM,
      headless: true,
      args,
      defaultViewport: { width: 640, height: 480, deviceScaleFactor: 1 },
      userDataDir: profile,
    });
  } catch (error) {
    fs.rmSync(profile, { recursive: true, force: true });
    throw new Error(launchFailure(error));
  }
  return {
    browser,
    profile,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// One browser and one server for a test file; each test opens its own page.
async function startSession() {
  if (!fs.existsSync(path.join(WEB, 'index.html')))
    throw new Error(`no web build in ${WEB}: run scripts/web.sh build first`);
  const server = await startServer(WEB);
  let chromium;
  try {
    chromium = await launch();
  } catch (error) {
    // An open server would keep node running after every test has failed.
    await server.close();
    throw error;
  }
  return {
    server,
    browser: chromium.browser,
    async close() {
      await chromium.close();
      await server.close();
    },
  };
}

// The page's address with its URL parameters (args, files, data).
function pageUrl(server, query = {}) {
  const search = new URLSearchParams(query).toString();
  return `${server.origin}/index.html${search ? '?' + search : ''}`;
}

async function openPage(session, query = {}, { viewport, beforeLoad, onRequest } = {}) {
  const page = await session.browser.newPage();
  page.setDefaultTimeout(TIMEOUT);
  if (onRequest) page.on('request', (request) => onRequest(request.url()));
  if (viewport) await page.setViewport({ deviceScaleFactor: 1, ...viewport });
  page.log = [];
  page.on('console', (message) => page.log.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => page.log.push(`page error: ${error.message}`));
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(pageUrl(session.server, query));
  return page;
}

// The page's state object, window.quorvixPage, as plain data.
function pageState(page) {
  return page.evaluate(() => {
    const { state, runs, frames, held, exitStatus, lastLine, firstFrameAt } = window.quorvixPage;
    return { state, runs, frames, held, exitStatus, lastLine, firstFrameAt };
  });
}

// Waits until the run has shown at least N frames.
async function waitFrames(page, n) {
  await page.waitForFunction((count) => window.quorvixPage.frames >= count
    || window.quorvixPage.state !== 'running', { polling: 'raf' }, n);
  const state = await pageState(page);
  if (state.frames < n)
    throw new Error(`the run ended after ${state.frames} frames: ${state.lastLine}\n${page.log.join('\n')}`);
}

// Holds KEY down while the game shows FRAMES frames, then lets it go for two
// more: the game reads the keyboard once a frame, so a press is seen only
// when it lasts over a reading, and a next press only after a reading that
// found the key up.
async function holdKey(page, key, frames) {
  const { frames: now } = await pageState(page);
  await page.keyboard.down(key);
  await waitFrames(page, now + frames);
  await page.keyboard.up(key);
  await waitFrames(page, now + frames + 2);
}

async function pressKey(page, key) {
  await holdKey(page, key, 3);
}

// The canvas's pixels as an RGB frame (see bmp.js).
async function readCanvas(page) {
  const data = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    if (!canvas) return null;
    let context = canvas.getContext('2d');
    if (!context) {
      // Not a 2D canvas: copy what it shows onto one.
      const copy = document.createElement('canvas');
      copy.width = canvas.width;
      copy.height = canvas.height;
      context = copy.getContext('2d');
      context.drawImage(canvas, 0, 0);
    }
    const { width, height, data: rgba } = context.getImageData(0, 0, canvas.width, canvas.height);
    let binary = '';
    for (let i = 0; i < rgba.length; i += 4)
      binary += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return { width, height, rgb: btoa(binary) };
  });
  if (!data) throw new Error('the page has no canvas');
  return { width: data.width, height: data.height, rgb: Buffer.from(data.rgb, 'base64') };
}

// With QUORVIX_SCREENSHOTS set to a folder, saves the page's screenshot there
// as NAME.png (for the docs); does nothing otherwise.
async function saveScreenshot(page, name) {
  const folder = process.env.QUORVIX_SCREENSHOTS;
  if (!folder) return;
  fs.mkdirSync(folder, { recursive: true });
  await page.screenshot({ path: path.join(folder, `${name}.png`) });
}

// Waits for the end of the run and gives the line the page shows.
async function waitForEnd(page) {
  await page.waitForFunction(() => window.quorvixPage.state === 'ended' || window.quorvixPage.state === 'failed');
  return pageState(page);
}

module.exports = { WEB, TIMEOUT, TEST_TIMEOUT, launch, startSession, pageUrl, openPage, pageState, waitFrames, holdKey,
  pressKey, readCanvas, waitForEnd, saveScreenshot };
