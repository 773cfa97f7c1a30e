// The game's web page: loads quorvix.data with a progress bar, unpacks it into
// the game module's file system, runs the game on a canvas scaled to the
// window, and shows how the run ended with a "Play again" button.
//
// URL parameters, for tests and for playing recordings:
//   args=OPTIONS   the replay tool's options, space-separated (runs a recording
//                  instead of the normal game)
//   files=A,B      files fetched and written into the game's working folder
//                  under their base names before it starts
//   data=URL       another data file in place of quorvix.data
//
// window.quorvixPage is the page's state, read by the tests and the benchmark.
(function () {
  'use strict';

  const WIDTH = 320;
  const HEIGHT = 240;
  const RECENT_FRAMES = 4096;  // frame times kept for measuring the pacing

  const params = new URLSearchParams(location.search);
  const gameArguments = (params.get('args') || '').split(' ').filter(Boolean);
  const extraFiles = (params.get('files') || '').split(',').filter(Boolean);
  const dataUrl = params.get('data') || 'quorvix.data';

  const page = {
    state: 'loading',     // loading, running, ended, failed
    runs: 0,              // runs started, the first one included
    frames: 0,            // frames shown in this run
    dataLoadedAt: null,   // performance.now() when quorvix.data was in
    firstFrameAt: null,   // performance.now() of the first frame of the first run
    frameTimes: [],       // performance.now() of the latest frames of this run
    held: null,           // the frame a test recording stopped at
    exitStatus: null,
    lastLine: null,       // the line the run ended with
    module: null,
  };
  window.quorvixPage = page;

  const el = (id) => document.getElementById(id);
  const stage = el('stage');
  const loader = el('loader');
  const progress = el('progress');
  const progressText = el('progress-text');
  const message = el('message');
  const ending = el('ending');
  const endLine = el('end-line');
  const soundLine = el('sound-line');
  const quitButton = el('quit');

  function show(node, visible) {
    node.hidden = !visible;
  }

  function fail(line) {
    page.state = 'failed';
    page.module = null;
    page.lastLine = line;
    show(loader, false);
    show(ending, false);
    show(soundLine, false);
    show(quitButton, false);
    stage.replaceChildren();
    message.textContent = line;
    show(message, true);
  }

  // --- Scaling: the largest whole-number scale that fits the window. -------

  // Counted in the screen's own pixels, so that on a screen of 1.5 device
  // pixels to the CSS pixel (or a zoomed page) every game pixel is still a
  // square of whole screen pixels; placed on whole screen pixels too.
  function rescale() {
    const ratio = window.devicePixelRatio || 1;
    const width = document.documentElement.clientWidth * ratio;
    const height = document.documentElement.clientHeight * ratio;
    const scale = Math.max(1, Math.floor(Math.min(width / WIDTH, height / HEIGHT)));
    const style = document.documentElement.style;
    const css = (devicePixels) => `${devicePixels / ratio}px`;
    style.setProperty('--width', css(WIDTH * scale));
    style.setProperty('--height', css(HEIGHT * scale));
    style.setProperty('--left', css(Math.max(0, Math.floor((width - WIDTH * scale) / 2))));
    style.setProperty('--top', css(Math.max(0, Math.floor((height - HEIGHT * scale) / 2))));
  }
  window.addEventListener('resize', rescale);
  rescale();

  // --- Keys: the game's keys do nothing else in the page while it runs. ----

  const GAME_KEYS = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space', 'KeyZ',
    'F9', 'F10', 'F12']);
  window.addEventListener('keydown', (event) => {
    if (page.state === 'running' && GAME_KEYS.has(event.code)) event.preventDefault();
  }, true);

  // --- Sound: browsers keep audio suspended until the player acts. ---------

  let soundOn = false;
  function audioContext() {
    const sdl = page.module && page.module.SDL2;
    return sdl ? sdl.audioContext : null;
  }
  function startSound() {
    if (soundOn) return;
    const context = audioContext();
    if (!context) return;  // the game has not opened its audio yet: try again next time
    soundOn = true;
    const resumed = context.state === 'running' ? Promise.resolve() : context.resume();
    resumed.then(() => {
      soundLine.textContent = 'Sound on.';
      soundLine.classList.add('fade');
    }, () => {
      soundOn = false;
    });
  }
  for (const type of ['keydown', 'mousedown', 'touchstart'])
    window.addEventListener(type, startSound, true);

  // --- Loading. ------------------------------------------------------------

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1);
  }

  async function fetchBytes(url, onProgress) {
    let response;
    try {
      response = await fetch(url);
    } catch (error) {
      throw new Error(`${url} could not be fetched (${error.message})`);
    }
    if (!response.ok) throw new Error(`${url} could not be loaded (HTTP ${response.status})`);
    const total = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !response.body.getReader)
      return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      if (onProgress) onProgress(received, total);
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  // A server that compresses the file sends the compressed length, which the
  // unpacked bytes outgrow: the bar then shows no total.
  function showProgress(received, total) {
    if (total > 0 && received <= total) {
      progress.max = total;
      progress.value = Math.min(received, total);
      progressText.textContent = `Loading the game: ${megabytes(received)} of ${megabytes(total)} MB`;
    } else {
      progress.removeAttribute('value');
      progressText.textContent = `Loading the game: ${megabytes(received)} MB`;
    }
  }

  function loadScript(url) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = url;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`${url} could not be loaded`));
      document.head.appendChild(script);
    });
  }

  function baseName(path) {
    return path.split('/').pop();
  }

  // Unpacked once, written into every run's fresh file system.
  async function loadFiles() {
    const data = await fetchBytes(dataUrl, showProgress);
    let entries;
    try {
      entries = readTar(data);
    } catch (error) {
      throw new Error(`${baseName(dataUrl)}: ${error.message}`);
    }
    for (const url of extraFiles)
      entries.push({ name: baseName(url), type: 'file', data: await fetchBytes(url) });
    return entries;
  }

  function writeFiles(FS, entries) {
    const made = new Set(['']);
    const makeFolder = (path) => {
      if (made.has(path)) return;
      makeFolder(path.slice(0, Math.max(0, path.lastIndexOf('/'))));
      if (!FS.analyzePath('/' + path).exists) FS.mkdir('/' + path);
      made.add(path);
    };
    for (const entry of entries) {
      if (entry.type === 'dir') {
        makeFolder(entry.name);
      } else {
        makeFolder(entry.name.slice(0, Math.max(0, entry.name.lastIndexOf('/'))));
        FS.writeFile('/' + entry.name, entry.data);
      }
    }
  }

  // --- A run. --------------------------------------------------------------

  function endRun(status, line) {
    if (page.state !== 'running') return;
    page.state = 'ended';
    page.exitStatus = status;
    page.lastLine = line;
    page.module = null;
    stage.replaceChildren();
    show(quitButton, false);
    show(soundLine, false);
    endLine.textContent = line;
    show(ending, true);
    el('play-again').focus();
  }

  function startRun(files) {
    page.runs += 1;
    page.frames = 0;
    page.frameTimes = [];
    page.held = null;
    page.exitStatus = null;
    page.lastLine = null;
    page.state = 'running';
    show(ending, false);

    // The media layer looks the canvas up by this id; every run gets a new one.
    const canvas = document.createElement('canvas');
    canvas.id = 'canvas';
    canvas.width = WIDTH;
    canvas.height = HEIGHT;
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    stage.replaceChildren(canvas);

    let lastOut = null;
    let lastErr = null;
    const module = {
      canvas,
      arguments: gameArguments.slice(),
      locateFile: (path) => new URL(path, location.href).href,
      print: (text) => {
        console.log(text);
        if (text !== '') lastOut = text;
      },
      printErr: (text) => {
        console.warn(text);
        if (text !== '') lastErr = text;
      },
      // The module compiles while the data may still be downloading, and
      // starts the game once its files are in. The game reads resource/...
      // relative to "/", where run.log and screenshot.bmp are written too.
      preRun: [() => {
        module.addRunDependency('quorvix-data');
        files.then((entries) => {
          if (page.module !== module) return;
          try {
            writeFiles(module.FS, entries);
            module.FS.chdir('/');
          } catch (error) {
            fail(`The game's files could not be written: ${error.message || error}`);
            return;
          }
          module.removeRunDependency('quorvix-data');
        }, () => {});
      }],
      onQuorvixFrame: (n) => {
        const now = performance.now();
        if (page.module !== module) return;
        page.frames = n;
        if (n === 1) show(quitButton, true);
        if (page.firstFrameAt === null) page.firstFrameAt = now;
        page.frameTimes.push(now);
        if (page.frameTimes.length > RECENT_FRAMES) page.frameTimes.splice(0, RECENT_FRAMES / 2);
      },
      onQuorvixHold: (k) => {
        if (page.module === module) page.held = k;
      },
      onExit: (status) => {
        if (page.module === module)
          endRun(status, lastOut || lastErr || `The game stopped with status ${status}.`);
      },
      onAbort: (what) => {
        if (page.module === module)
          endRun(null, lastErr || `The game stopped: ${what}`);
      },
    };
    page.module = module;
    soundOn = false;
    createQuorvix(module).catch((error) => {
      if (page.module === module) endRun(null, lastErr || `The game could not start: ${error.message || error}`);
    });
  }

  // The page's own quit: ends the run as Escape does, at the next frame.
  quitButton.addEventListener('click', () => {
    if (page.state === 'running' && page.module && page.module._quorvix_request_quit)
      page.module._quorvix_request_quit();
  });

  async function main() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      fail('This browser cannot run WebAssembly, which the game needs.');
      return;
    }
    const files = loadFiles();
    files.then(() => {
      page.dataLoadedAt = performance.now();
      show(loader, false);
    }, (error) => fail(error.message));
    try {
      await loadScript('quorvix.js');
    } catch (error) {
      fail(error.message);
      return;
    }
    if (typeof createQuorvix !== 'function') {
      fail('quorvix.js did not define the game.');
      return;
    }
    if (page.state === 'failed') return;
    show(soundLine, true);
    el('play-again').addEventListener('click', () => startRun(files));
    startRun(files);
  }

  main();
})();
