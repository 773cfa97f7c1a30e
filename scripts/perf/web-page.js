// The game's page in headless Chromium, measured (run by scripts/perf/web.sh):
// the time from the page's load to its first frame, on this machine's network
// and over a slow one (1.5 Mbit/s, 300 ms latency) from scripts/web.sh's
// compressing server and from a plain one; and over SECONDS of play the frame
// rate, the deviation of the frame period from 20 ms (from the times of the
// page's onQuorvixFrame calls) and the CPU of the page's renderer process and
// of the browser's other processes.
//   node scripts/perf/web-page.js WEB_BUILD_DIR [SECONDS] [RUNS] [SCREENSHOT.png]
// A screenshot of the page during play is left in SCREENSHOT when given.
'use strict';
const { spawn } = require('node:child_process');
const path = require('node:path');
const browserTests = path.resolve(__dirname, '../../tests/browser/lib/browser');
process.env.QUORVIX_WEB = path.resolve(process.argv[2] || 'build-web');
const { startSession, openPage, pageState, waitFrames, pressKey } = require(browserTests);
const { startServer } = require(path.resolve(__dirname, '../../tests/browser/lib/server'));

const seconds = Number(process.argv[3] || 20);
const runs = Number(process.argv[4] || 3);
const screenshot = process.argv[5];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))];

async function firstFrame(session) {
  const page = await openPage(session);
  await waitFrames(page, 1);
  const times = await page.evaluate(() => ({ data: window.quorvixPage.dataLoadedAt,
    frame: window.quorvixPage.firstFrameAt }));
  await page.close();
  return times;
}

// The slow network: 1.5 Mbit/s down and up, 300 ms latency per request, in a
// fresh browser context each time (no cache, no service worker).
const SLOW = { offline: false, latency: 300, downloadThroughput: 1.5e6 / 8, uploadThroughput: 1.5e6 / 8 };

async function slowFirstFrame(session, origin) {
  const context = await session.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    page.setDefaultTimeout(120000);
    const cdp = await page.target().createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', SLOW);
    await page.goto(`${origin}/index.html`, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => window.quorvixPage.firstFrameAt !== null, { polling: 100 });
    return page.evaluate(() => window.quorvixPage.firstFrameAt);
  } finally {
    await context.close();
  }
}

// scripts/web.sh's server (scripts/web/serve.py) on a free port.
async function compressingServer(folder) {
  const port = 20000 + Math.floor(Math.random() * 20000);
  const child = spawn('python3', [path.resolve(__dirname, '../web/serve.py'), folder, String(port)],
    { stdio: 'ignore' });
  const origin = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 100; i++) {
    try {
      if ((await fetch(`${origin}/index.html`)).ok) break;
    } catch (error) {
      await sleep(100);
    }
  }
  return { origin, close: () => child.kill() };
}

// CPU seconds of the browser's processes by kind, from the browser itself.
async function processTimes(session) {
  const cdp = await session.browser.target().createCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  const times = {};
  for (const info of processInfo) times[`${info.type} ${info.id}`] = info.cpuTime;
  return times;
}

// Title, opening skipped, then play: walking right and jumping now and then.
async function play(session) {
  const page = await openPage(session, {}, { viewport: { width: 800, height: 600 } });
  await waitFrames(page, 20);
  await pressKey(page, 'z');
  await waitFrames(page, (await pageState(page)).frames + 20);
  await pressKey(page, 'z');
  await waitFrames(page, (await pageState(page)).frames + 80);  // past the ready pause
  const from = await page.evaluate(() => performance.now());
  const cpuBefore = await processTimes(session);
  const wallBefore = Date.now();
  await page.keyboard.down('ArrowRight');
  for (let t = 0; t < seconds; t += 2) {
    await page.keyboard.down('z');
    await sleep(300);
    await page.keyboard.up('z');
    await sleep(1700);
  }
  await page.keyboard.up('ArrowRight');
  const cpuAfter = await processTimes(session);
  const wall = (Date.now() - wallBefore) / 1000;
  // The busiest renderer is the page's; the rest together.
  let renderer = 0;
  let others = 0;
  for (const [name, after] of Object.entries(cpuAfter)) {
    const used = after - (cpuBefore[name] || 0);
    if (name.startsWith('renderer') && used > renderer) {
      others += renderer;
      renderer = used;
    } else {
      others += used;
    }
  }
  const times = await page.evaluate((start) => window.quorvixPage.frameTimes.filter((t) => t >= start), from);
  if (screenshot) await page.screenshot({ path: screenshot });
  await page.close();
  const periods = times.slice(1).map((t, i) => t - times[i]);
  const deviation = periods.map((p) => Math.abs(p - 20)).sort((a, b) => a - b);
  const mean = (times[times.length - 1] - times[0]) / periods.length;
  return { frames: periods.length, fps: 1000 / mean, p50: quantile(deviation, 0.5), p99: quantile(deviation, 0.99),
    max: deviation[deviation.length - 1], renderer: 100 * renderer / wall, others: 100 * others / wall };
}

(async () => {
  const session = await startSession();
  try {
    const starts = [];
    for (let i = 0; i < runs * 3; i++) starts.push(await firstFrame(session));
    const plays = [];
    for (let i = 0; i < runs; i++) plays.push(await play(session));
    console.log('each run of play: frames, frames per second, |dev| p50 / p99 / max ms, CPU % of a core: renderer, other processes');
    for (const run of plays)
      console.log(`  ${run.frames} ${run.fps.toFixed(3)} ${run.p50.toFixed(3)} / ${run.p99.toFixed(3)} / ${run.max.toFixed(3)}`
        + `  ${run.renderer.toFixed(1)} ${run.others.toFixed(1)}`);
    console.log(`median CPU of the page's renderer: ${median(plays.map((r) => r.renderer)).toFixed(1)} % of a core,`
      + ` the browser's other processes ${median(plays.map((r) => r.others)).toFixed(1)} %`);
    console.log(`median of ${runs} runs of ${seconds} s: ${median(plays.map((r) => r.fps)).toFixed(3)} frames per second,`
      + ` |dev| p50 ${median(plays.map((r) => r.p50)).toFixed(3)} ms, p99 ${median(plays.map((r) => r.p99)).toFixed(3)} ms`);
    const frames = starts.map((t) => t.frame);
    console.log(`page load to first frame, median of ${starts.length}: ${median(frames).toFixed(1)} ms`
      + ` (${Math.min(...frames).toFixed(1)} to ${Math.max(...frames).toFixed(1)});`
      + ` quorvix.data in at ${median(starts.map((t) => t.data)).toFixed(1)} ms`);
    // Over the slow network, served compressed and then plain.
    const compressed = await compressingServer(process.env.QUORVIX_WEB);
    const plain = await startServer(process.env.QUORVIX_WEB);
    try {
      for (const [name, origin, count] of [['compressed (scripts/web.sh)', compressed.origin, runs],
        ['uncompressed', plain.origin, 1]]) {
        const slow = [];
        for (let i = 0; i < count; i++) slow.push(await slowFirstFrame(session, origin));
        console.log(`first frame over 1.5 Mbit/s and 300 ms, ${name}, median of ${slow.length}:`
          + ` ${(median(slow) / 1000).toFixed(2)} s (${slow.map((t) => (t / 1000).toFixed(2)).join(', ')})`);
      }
    } finally {
      compressed.close();
      await plain.close();
    }
  } finally {
    await session.close();
  }
})().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
