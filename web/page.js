// The game's web page: loads the game's code (quorvix.wasm) and its data
// (quorvix.data) with one progress bar, unpacks the data into the game
// module's file system, runs the game on a canvas scaled to the window in
// whole device pixels, gives touch screens their buttons, and shows how the
// run ended with a "Play again" button. The picture's size, the game's keys
// and the files the data must hold come from the build (quorvix-build.js).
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

  const build = window.quorvixBuild;
  const WIDTH = build.width;
  const HEIGHT = build.height;
  const KEYS = build.keys;
  const RECENT_FRAMES = 4096;  // frame times kept for measuring the pacing

  const params = new URLSearchParams(location.search);
  const gameArguments = (params.get('args') || '').split(' ').filter(Boolean);
  const extraFiles = (params.get('files') || '').split(',').filter(Boolean);
  const dataUrl = params.get('data') || 'quorvix.data';
  const CODE_URL = 'quorvix.wasm';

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
    build: build.id,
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
  const bar = el('bar');
  const soundLine = el('sound-line');
  const quitButton = el('quit');
  const touch = el('touch');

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
    layout();
  }

  // --- Layout. -------------------------------------------------------------
  //
  // Everything is counted in the screen's own pixels, so that at any ratio of
  // screen pixels to CSS pixels every game pixel is a square of whole screen
  // pixels: the canvas is sized and placed in screen pixels and scaled down by
  // a transform (a CSS length would be rounded to a 64th of a CSS pixel).
  // The picture takes the largest whole scale that leaves room, on a touch
  // screen in portrait, for the touch buttons below it;
  // in landscape the buttons go into the side margins, or over the picture's
  // lower corners, faint, when the margins are too narrow.

  const BAR = 32;           // the status bar's strip, CSS pixels
  const SIDE_BAR = 120;     // the narrowest side margin the bar may sit in
  const TOUCH_ROWS = 200;   // the touch buttons' strip in portrait, CSS pixels at most
  const TOUCH_SIDE = 170;   // the narrowest side margin for two touch buttons

  let touchMode = false;
  const coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : null;

  function fit(width, height) {
    return Math.max(1, Math.floor(Math.min(width / WIDTH, height / HEIGHT)));
  }

  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const root = document.documentElement;
    const width = root.clientWidth * ratio;
    const height = root.clientHeight * ratio;
    const showTouch = touchMode && page.state === 'running';
    const portrait = height > width;
    // The area the picture may fill, in screen pixels: the whole window less
    // the strips taken by the bar and the touch buttons.
    let areaHeight = height;
    let touchPlace = 'none';
    if (showTouch && portrait) {
      touchPlace = 'below';
      areaHeight -= Math.min(TOUCH_ROWS, root.clientHeight * 0.4) * ratio;
    }
    let scale = fit(width, areaHeight);
    const sideMargin = (width - WIDTH * scale) / 2 / ratio;
    const roomBelow = (areaHeight - HEIGHT * scale) / 2 / ratio;
    // The bar sits in a side margin or below the picture; when neither has
    // room, a strip is made for it below, unless that costs a step of scale:
    // then the picture keeps its scale and the bar is not shown (Escape
    // still quits).
    let barPlace = 'side';
    if (touchPlace === 'below' || (sideMargin < SIDE_BAR && roomBelow < BAR)) {
      barPlace = 'below';
      if (fit(width, areaHeight - BAR * ratio) === scale)
        areaHeight -= BAR * ratio;
      else
        barPlace = 'none';
    } else if (sideMargin < SIDE_BAR) {
      barPlace = 'below';
    }
    if (showTouch && !portrait)
      touchPlace = (width - WIDTH * scale) / 2 / ratio >= TOUCH_SIDE ? 'sides' : 'over';
    const left = Math.max(0, Math.floor((width - WIDTH * scale) / 2));
    const top = Math.max(0, Math.floor((areaHeight - HEIGHT * scale) / 2));

    const style = root.style;
    style.setProperty('--canvas-width', `${WIDTH * scale}px`);
    style.setProperty('--canvas-height', `${HEIGHT * scale}px`);
    style.setProperty('--canvas-x', `${left}px`);
    style.setProperty('--canvas-y', `${top}px`);
    style.setProperty('--unscale', String(1 / ratio));
    // The same box in CSS pixels, for what sits around the picture.
    style.setProperty('--picture-bottom', `${(top + HEIGHT * scale) / ratio}px`);
    style.setProperty('--side-margin', `${left / ratio}px`);
    bar.dataset.place = barPlace;
    touch.dataset.place = touchPlace;
    show(touch, showTouch);
  }

  function setTouchMode(on) {
    if (touchMode === on) return;
    touchMode = on;
    layout();
  }
  window.addEventListener('resize', layout);
  if (coarse) {
    coarse.addEventListener('change', () => setTouchMode(coarse.matches || touchMode));
    touchMode = coarse.matches;
  }
  window.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') setTouchMode(true);
  }, true);
  layout();

  // --- Keys: the game's keys do nothing else in the page while it runs. ----
  //
  // F5 stays the browser's reload and Escape its way out of full screen; the
  // game still sees them.
  const BROWSER_KEEPS = new Set([KEYS.F5.browser, KEYS.Escape.browser]);
  const GAME_KEYS = new Set(Object.values(KEYS).map((key) => key.browser).filter((code) => !BROWSER_KEEPS.has(code)));
  window.addEventListener('keydown', (event) => {
    if (page.state === 'running' && GAME_KEYS.has(event.code)) event.preventDefault();
  }, true);

  // A click or a tap anywhere on the game gives it the keyboard, also inside
  // another site's frame (a game portal), where the page has no focus until
  // it takes it.
  window.addEventListener('pointerdown', (event) => {
    if (page.state === 'running' && !event.target.closest('button')) stage.focus({ preventScroll: true });
  }, true);
  // No menu on a long press or a right click, but over a line of text the
  // player may want to copy (a failure, the run's last line).
  document.addEventListener('contextmenu', (event) => {
    if (!event.target.closest('.panel')) event.preventDefault();
  });

  // --- Touch buttons: each one holds its game key while a finger is on it. --
  //
  // A press is sent as the key's own keyboard event, which the media layer's
  // input reads as it reads the keyboard; each button counts its fingers, so
  // that several buttons can be held at once.
  function sendKey(type, code) {
    window.dispatchEvent(new KeyboardEvent(type, { code, key: code, bubbles: true, cancelable: true }));
  }
  for (const button of touch.querySelectorAll('button[data-key]')) {
    const code = KEYS[button.dataset.key].browser;
    const fingers = new Set();
    const release = (event) => {
      if (!fingers.delete(event.pointerId)) return;
      if (fingers.size === 0) {
        button.classList.remove('held');
        sendKey('keyup', code);
      }
    };
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      if (fingers.size === 0) {
        button.classList.add('held');
        sendKey('keydown', code);
      }
      fingers.add(event.pointerId);
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(type, release);
  }

  // --- Sound: browsers keep audio suspended until the player acts. ---------

  let soundOn = false;
  function audioContext() {
    const sdl = page.module && page.module.SDL2;
    return sdl ? sdl.audioContext : null;
  }
  function startSound() {
    if (soundOn || document.hidden) return;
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
  for (const type of ['keydown', 'mousedown', 'pointerup', 'touchend'])
    window.addEventListener(type, (event) => { if (event.isTrusted) startSound(); }, true);

  // --- Loading. ------------------------------------------------------------
  //
  // The code and the data come down at once, counted against their real
  // sizes (known to the build), so that the bar has its total whether or not
  // the server compresses them.

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1);
  }

  const received = { code: 0, data: 0 };
  const total = build.bytes.wasm + build.bytes.data;
  function showProgress() {
    const got = received.code + received.data;
    progress.max = total;
    progress.value = Math.min(got, total);
    progressText.textContent = `Loading the game: ${megabytes(got)} of ${megabytes(total)} MB`;
  }

  async function fetchOk(url) {
    let response;
    try {
      response = await fetch(url);
    } catch (error) {
      throw new Error(`${url} could not be fetched (${error.message})`);
    }
    if (!response.ok) throw new Error(`${url} could not be loaded (HTTP ${response.status})`);
    return response;
  }

  // The response's body with every chunk counted as it passes.
  function counted(response, onBytes) {
    if (!response.body || !window.TransformStream) return response.body;
    return response.body.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        onBytes(chunk.length);
        controller.enqueue(chunk);
      },
    }));
  }

  async function fetchBytes(url, onBytes) {
    const response = await fetchOk(url);
    const body = onBytes ? counted(response, onBytes) : response.body;
    return new Uint8Array(await new Response(body).arrayBuffer());
  }

  // Compiled once while it downloads; every run makes its instance of it.
  async function loadCode() {
    const response = await fetchOk(CODE_URL);
    const body = counted(response, (n) => { received.code += n; showProgress(); });
    const code = new Response(body, { headers: { 'Content-Type': 'application/wasm' } });
    try {
      return WebAssembly.compileStreaming ? await WebAssembly.compileStreaming(code)
        : await WebAssembly.compile(await code.arrayBuffer());
    } catch (error) {
      throw new Error(`${CODE_URL} is not the game's code (${error.message})`);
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

  // Unpacked once, written into every run's fresh file system. Only a whole
  // archive holding every file the game opens by name is taken.
  async function loadFiles() {
    const data = await fetchBytes(dataUrl, (n) => { received.data += n; showProgress(); });
    let entries;
    try {
      entries = readTar(data);
    } catch (error) {
      throw new Error(`${baseName(dataUrl)}: ${error.message}`);
    }
    const missing = missingFiles(entries, build.files);
    if (missing.length > 0)
      throw new Error(`${baseName(dataUrl)}: ${missing[0]} is missing`
        + (missing.length > 1 ? ` (and ${missing.length - 1} more of the game's files)` : ''));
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
    layout();
    el('play-again').focus();
  }

  function startRun(files, code) {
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
    stage.replaceChildren(canvas);
    layout();

    let lastOut = null;
    let lastErr = null;
    const module = {
      canvas,
      // F9's full screen: the whole page, so that the picture keeps its whole
      // scale and the touch buttons stay.
      fullscreenElement: document.documentElement,
      arguments: gameArguments.slice(),
      locateFile: (path) => new URL(path, location.href).href,
      instantiateWasm: (imports, receive) => {
        code.then((compiled) => WebAssembly.instantiate(compiled, imports))
          .then((instance) => receive(instance), (error) => {
            if (page.module === module) endRun(null, `The game could not start: ${error.message || error}`);
          });
        return {};
      },
      print: (text) => {
        console.log(text);
        if (text !== '') lastOut = text;
      },
      printErr: (text) => {
        console.warn(text);
        if (text !== '') lastErr = text;
      },
      // The module compiles while the data may still be downloading, and
      // starts the game once its files are in. The game reads
      // resource/... relative to "/", where run.log and screenshot.bmp are
      // written too.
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
        if (n === 1) {
          show(quitButton, true);
          if (page.firstFrameAt === null) {
            page.firstFrameAt = now;
            keepForOffline();
          }
        }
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

  // Once the game shows its first frame, the service worker keeps the
  // build's files for the next visits, also offline; registered only then,
  // so that its downloads never compete with the first one.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('service-worker.js').catch((error) => {
      console.info(`Playing offline is not available: ${error.message}`);
    });
  }

  async function main() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      fail('This browser cannot run WebAssembly, which the game needs.');
      return;
    }
    showProgress();
    const files = loadFiles();
    const code = loadCode();
    const loaded = Promise.all([files, code]);
    files.then(() => {
      page.dataLoadedAt = performance.now();
    }, () => {});
    loaded.then(() => show(loader, false), (error) => fail(error.message));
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
    // The run starts at once; its module waits for the code and the data.
    if (page.state === 'failed') return;
    show(soundLine, true);
    el('play-again').addEventListener('click', () => startRun(files, code));
    startRun(files, code);
  }

  main();
})();
