// The game's page in headless Chromium, measured (run by scripts/perf/web.sh):
// the time from the page's load to its first frame, and the frame rate and
// the deviation of the frame period from 20 ms over SECONDS of play, from the
// times of the page's onQuorvixFrame calls.
//   node scripts/perf/web-page.js WEB_BUILD_DIR [SECONDS] [RUNS] [SCREENSHOT.png]
// A screenshot of the page during play is left in SCREENSHOT when given.
'use strict';
const path = require('node:path');
const browserTests = path.resolve(__dirname, '../../tests/browser/lib/browser');
process.env.QUORVIX_WEB = path.resolve(process.argv[2] || 'build-web');
const { startSession, openPage, pageState, waitFrames, pressKey } = require(browserTests);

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

// Title, opening skipped, then play: walking right and jumping now and then.
async function play(session) {
  const page = await openPage(session, {}, { viewport: { width: 800, height: 600 } });
  await waitFrames(page, 20);
  await pressKey(page, 'z');
  await waitFrames(page, (await pageState(page)).frames + 20);
  await pressKey(page, 'z');
  await waitFrames(page, (await pageState(page)).frames + 80);  // past the ready pause
  const from = await page.evaluate(() => performance.now());
  await page.keyboard.down('ArrowRight');
  for (let t = 0; t < seconds; t += 2) {
    await page.keyboard.down('z');
    await sleep(300);
    await page.keyboard.up('z');
    await sleep(1700);
  }
  await page.keyboard.up('ArrowRight');
  const times = await page.evaluate((start) => window.quorvixPage.frameTimes.filter((t) => t >= start), from);
  if (screenshot) await page.screenshot({ path: screenshot });
  await page.close();
  const periods = times.slice(1).map((t, i) => t - times[i]);
  const deviation = periods.map((p) => Math.abs(p - 20)).sort((a, b) => a - b);
  const mean = (times[times.length - 1] - times[0]) / periods.length;
  return { frames: periods.length, fps: 1000 / mean, p50: quantile(deviation, 0.5), p99: quantile(deviation, 0.99),
    max: deviation[deviation.length - 1] };
}

(async () => {
  const session = await startSession();
  try {
    const starts = [];
    for (let i = 0; i < runs * 3; i++) starts.push(await firstFrame(session));
    const plays = [];
    for (let i = 0; i < runs; i++) plays.push(await play(session));
    console.log('each run of play: frames, frames per second, |dev| p50 / p99 / max ms');
    for (const run of plays)
      console.log(`  ${run.frames} ${run.fps.toFixed(3)} ${run.p50.toFixed(3)} / ${run.p99.toFixed(3)} / ${run.max.toFixed(3)}`);
    console.log(`median of ${runs} runs of ${seconds} s: ${median(plays.map((r) => r.fps)).toFixed(3)} frames per second,`
      + ` |dev| p50 ${median(plays.map((r) => r.p50)).toFixed(3)} ms, p99 ${median(plays.map((r) => r.p99)).toFixed(3)} ms`);
    const frames = starts.map((t) => t.frame);
    console.log(`page load to first frame, median of ${starts.length}: ${median(frames).toFixed(1)} ms`
      + ` (${Math.min(...frames).toFixed(1)} to ${Math.max(...frames).toFixed(1)});`
      + ` quorvix.data in at ${median(starts.map((t) => t.data)).toFixed(1)} ms`);
  } finally {
    await session.close();
  }
})().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
