// The game's web page: loads the game's code (quorvix.wasm) and its data
// (quorvix.data) with one progress bar, unpacks the data into the game
// module's file system, runs the game on a canvas scaled to the window in
// whole device pixels (layout.js), gives touch screens their buttons, holds
// the game while the player is away, switches sound and full screen by a
// button, and shows how the run ended with a "Play again" button. The
// picture's size, the game's keys and the files the data must hold come from
// the build (quorvix-build.js); what the page and its service worker share,
// from offline.js.
//
// URL parameters, for tests and for playing recordings:
//   args=OPTIONS   the replay tool's options, space-separated (runs a recording
//                  instead of the normal game)
//   files=A,B      files fetched and written into the game's working folder
//                  under their base names before it starts
//   data=URL       another data file in place of quorvix.data
// Addresses are taken only on the page's own site, and no download may pass
// MAX_DOWNLOAD bytes: a link to the page cannot make it run someone else's
// files or fill the browser's memory.
//
// window.quorvixPage is the page's state, read by the tests and the benchmark.
(function () {
  'use strict';

  const build = window.quorvixBuild;
  const offline = window.quorvixOffline;
  const WIDTH = build.width;
  const HEIGHT = build.height;
  const KEYS = build.keys;
  const RECENT_FRAMES = 4096;  // frame times kept for measuring the pacing
  const MAX_DOWNLOAD = 64 * 1024 * 1024;
  const [CODE_URL, DATA_URL] = offline.handedOver;
  const SOUND_CHOICE = 'quorvix.sound';  // localStorage: 'off' or 'on'

  const page = {
    state: 'loading',     // loading, running, ended, failed
    runs: 0,              // runs started, the first one included
    frames: 0,            // frames shown in this run
    dataLoadedAt: null,   // performance.now() when quorvix.data was in
    firstFrameAt: null,   // performance.now() of the first frame of the first run
    frameTimes: [],       // performance.now() of the latest frames of this run
    held: null,           // the frame a test recording stopped at
    away: false,          // the game is held until the player comes back
    sound: true,          // the player's choice of the Sound button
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
  const awayLine = el('away');
  const ending = el('ending');
  const endLine = el('end-line');
  const bar = el('bar');
  const keysLine = el('keys-line');
  const soundLine = el('sound-line');
  const soundButton = el('sound');
  const fullScreenButton = el('full-screen');
  const quitButton = el('quit');
  const touch = el('touch');
  const safeArea = el('safe-area');

  function show(node, visible) {
    node.hidden = !visible;
  }

  // The buttons and lines that belong to a running game.
  function showRunControls(visible) {
    for (const node of [quitButton, soundButton, fullScreenButton]) show(node, visible);
    show(fullScreenButton, visible && document.fullscreenEnabled === true);
    show(keysLine, visible && !touchMode);
    if (!visible) {
      show(soundLine, false);
      show(awayLine, false);
    }
  }

  function fail(line) {
    folderKnown(null);  // the copies kept for the worker are dropped
    page.state = 'failed';
    page.module = null;
    page.lastLine = line;
    show(loader, false);
    show(ending, false);
    showRunControls(false);
    stage.replaceChildren();
    message.textContent = line;
    show(message, true);
    layout();
  }

  // --- The page's parameters: addresses on its own site only. -------------

  function ownAddress(name, value) {
    let url = null;
    try {
      url = new URL(value, location.href);
    } catch (error) {
      // reported below
    }
    if (!url || url.origin !== location.origin || !/^https?:$/.test(url.protocol))
      throw new Error(`${name}=${value}: the page loads files of its own site only`);
    return value;
  }

  function readParameters() {
    const params = new URLSearchParams(location.search);
    return {
      gameArguments: (params.get('args') || '').split(' ').filter(Boolean),
      extraFiles: (params.get('files') || '').split(',').filter(Boolean).map((url) => ownAddress('files', url)),
      dataUrl: params.has('data') ? ownAddress('data', params.get('data')) : DATA_URL,
    };
  }

  // --- Layout (layout.js decides; this puts everything in place). ---------
  //
  // The canvas is sized and placed in screen pixels and scaled down by a
  // transform (a CSS length would be rounded to a 64th of a CSS pixel).

  let touchMode = false;
  const coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : null;

  // env(safe-area-inset-*), as the probe's padding resolves them.
  function safeInsets() {
    const style = getComputedStyle(safeArea);
    const px = (value) => parseFloat(value) || 0;
    return { top: px(style.paddingTop), right: px(style.paddingRight), bottom: px(style.paddingBottom),
      left: px(style.paddingLeft) };
  }

  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const root = document.documentElement;
    const inset = safeInsets();
    const showTouch = touchMode && page.state === 'running';
    const plan = window.quorvixLayout.plan({ view: { width: root.clientWidth, height: root.clientHeight }, inset,
      ratio, picture: { width: WIDTH, height: HEIGHT }, touch: showTouch });
    const style = root.style;
    const px = (name, value) => style.setProperty(name, `${value}px`);
    px('--canvas-width', plan.width);
    px('--canvas-height', plan.height);
    px('--canvas-x', plan.x);
    px('--canvas-y', plan.y);
    style.setProperty('--unscale', String(1 / ratio));
    // The same box in CSS pixels, and the safe area, for what sits around it.
    px('--picture-top', plan.y / ratio);
    px('--picture-bottom', (plan.y + plan.height) / ratio);
    px('--side-margin', plan.margin);
    px('--touch-size', plan.button);
    for (const side of ['top', 'right', 'bottom', 'left']) px(`--safe-${side}`, inset[side]);
    bar.dataset.place = plan.bar;
    touch.dataset.place = plan.touch;
    document.body.classList.toggle('touch', touchMode);
    show(touch, showTouch);
    show(keysLine, page.state === 'running' && !touchMode);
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
  // game still sees them. F9 where the page may not go full screen (a frame
  // without allow="fullscreen") says so on the status line.
  const BROWSER_KEEPS = new Set([KEYS.F5.browser, KEYS.Escape.browser]);
  const GAME_KEYS = new Set(Object.values(KEYS).map((key) => key.browser).filter((code) => !BROWSER_KEEPS.has(code)));
  window.addEventListener('keydown', (event) => {
    if (page.state !== 'running') return;
    if (GAME_KEYS.has(event.code)) event.preventDefault();
    if (event.code === KEYS.F9.browser && !document.fullscreenEnabled)
      tell('Full screen is not allowed here: the site around the game must allow it.');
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

  // --- The status line. ----------------------------------------------------

  function tell(line, fade = false) {
    soundLine.textContent = line;
    soundLine.classList.remove('fade');
    if (fade) {
      void soundLine.offsetWidth;  // starts the fade afresh
      soundLine.classList.add('fade');
    }
    show(soundLine, page.state === 'running');
  }

  // --- Sound: started by the player's first act, switched by its button. --
  //
  // Browsers keep audio suspended until the player acts. The Sound button
  // puts a gain between the game's sound and the speakers, so music and
  // effects go quiet together and the game goes on mixing as before; the
  // choice is kept for the next visits.

  let soundStarted = false;
  function gameAudio() {
    const sdl = page.module && page.module.SDL2;
    return sdl && sdl.audioContext ? { context: sdl.audioContext, node: sdl.audio && sdl.audio.scriptProcessorNode } : null;
  }

  function soundLineText() {
    if (!page.sound) return 'Sound off.';
    if (soundStarted) return 'Sound on.';
    return touchMode ? 'Sound starts at your first tap.' : 'Sound starts at your first click, tap or key press.';
  }

  function startSound() {
    if (soundStarted || document.hidden) return;
    const audio = gameAudio();
    if (!audio) return;  // the game has not opened its audio yet: try again next time
    soundStarted = true;
    const resumed = audio.context.state === 'running' ? Promise.resolve() : audio.context.resume();
    resumed.then(() => tell(soundLineText(), page.sound), () => {
      soundStarted = false;
    });
  }
  for (const type of ['keydown', 'mousedown', 'pointerup', 'touchend'])
    window.addEventListener(type, (event) => { if (event.isTrusted) startSound(); }, true);

  // Puts the player's choice on the game's sound: the first time, the gain
  // goes between SDL's audio node and the speakers.
  function applySound() {
    const audio = gameAudio();
    if (audio && audio.node) {
      if (!audio.node.quorvixGain) {
        const gain = audio.context.createGain();
        audio.node.disconnect();
        audio.node.connect(gain);
        gain.connect(audio.context.destination);
        audio.node.quorvixGain = gain;
      }
      audio.node.quorvixGain.gain.value = page.sound ? 1 : 0;
    }
    soundButton.setAttribute('aria-pressed', String(page.sound));
  }

  function readSoundChoice() {
    try {
      return localStorage.getItem(SOUND_CHOICE) !== 'off';
    } catch (error) {
      return true;  // storage refused (a private window, a sandboxed frame)
    }
  }

  soundButton.addEventListener('click', () => {
    page.sound = !page.sound;
    try {
      localStorage.setItem(SOUND_CHOICE, page.sound ? 'on' : 'off');
    } catch (error) {
      // kept for this visit only
    }
    applySound();
    tell(soundLineText(), page.sound && soundStarted);
  });
  page.sound = readSoundChoice();
  applySound();

  // --- Full screen: the button does what F9 does. --------------------------
  //
  // The whole page goes full screen, so that the picture keeps its whole
  // scale and the touch buttons stay; a phone turns to landscape where the
  // browser allows it.
  function switchFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
      return;
    }
    document.documentElement.requestFullscreen().then(() => {
      if (touchMode && screen.orientation && screen.orientation.lock)
        screen.orientation.lock('landscape').catch(() => {});
    }, (error) => tell(`Full screen was refused: ${error.message}`));
  }
  fullScreenButton.addEventListener('click', switchFullScreen);
  document.addEventListener('fullscreenchange', () => {
    fullScreenButton.setAttribute('aria-pressed', String(document.fullscreenElement !== null));
  });
  fullScreenButton.setAttribute('aria-pressed', 'false');

  // --- Away: the game holds while the page has lost the focus. -------------
  //
  // A click in the portal's page around the game, another window: the game
  // and its sound stop as when the page is hidden, until a click, a tap or a
  // key on the game. A run that starts without the focus plays as it loads.
  // The media layer's page life (yarn/sdl2/platform.cpp) holds the frame
  // wait and the sound; it exists once the game has opened its window.
  function holdGame() {
    const life = page.module && page.module.yarnLife;
    if (life && life.hold) life.hold(page.away);
  }
  function setAway(on) {
    if (page.away === on) return;
    page.away = on;
    show(awayLine, on && page.state === 'running');
    holdGame();
  }
  window.addEventListener('blur', (event) => {
    if (event.target === window && page.state === 'running') setAway(true);
  });
  for (const type of ['pointerdown', 'keydown'])
    window.addEventListener(type, (event) => { if (event.isTrusted) setAway(false); }, true);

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

  function baseName(path) {
    return new URL(path, location.href).pathname.split('/').pop();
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

  const tooLarge = (url) => new Error(`${baseName(url)} is larger than ${MAX_DOWNLOAD / 1048576} MiB: not loaded`);

  function refuseLarge(url, response) {
    if (Number(response.headers.get('Content-Length')) > MAX_DOWNLOAD) {
      response.body.cancel().catch(() => {});
      throw tooLarge(url);
    }
  }

  // The response's body with every chunk counted as it passes, for the code's
  // compiler, which reads it as it comes.
  function counted(url, response, onBytes) {
    refuseLarge(url, response);
    return response.body.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        onBytes(chunk.length);
        controller.enqueue(chunk);
      },
    }));
  }

  // The whole body, counted as it comes, and given up past MAX_DOWNLOAD bytes.
  async function readAll(url, response, onBytes) {
    refuseLarge(url, response);
    const reader = response.body.getReader();
    const chunks = [];
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      got += value.length;
      if (got > MAX_DOWNLOAD) {
        reader.cancel().catch(() => {});
        throw tooLarge(url);
      }
      if (onBytes) onBytes(value.length);
      chunks.push(value);
    }
    const bytes = new Uint8Array(got);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  async function fetchBytes(url) {
    return readAll(url, await fetchOk(url));
  }

  // Compiled once while it downloads; every run makes its instance of it.
  async function loadCode() {
    const response = await fetchOk(CODE_URL);
    handOver(CODE_URL, response);
    const body = counted(CODE_URL, response, (n) => { received.code += n; showProgress(); });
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

  // Unpacked once, written into every run's fresh file system. Only a whole
  // archive holding every file the game opens by name is taken.
  async function loadFiles({ dataUrl, extraFiles }) {
    const response = await fetchOk(dataUrl);
    if (dataUrl === DATA_URL) handOver(DATA_URL, response);
    const data = await readAll(dataUrl, response, (n) => { received.data += n; showProgress(); });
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

  // --- Offline: the service worker, and the downloads the page hands it. ---
  //
  // On a first visit the page keeps a copy of the two large files it
  // downloads and hands them to the worker's cache, so that they come down
  // once (offline.js). The worker is registered once the game shows its first
  // frame, so that its own downloads (the small files) never compete with
  // the first one. A page the worker already serves takes the large files
  // from that cache and hands nothing.
  let folderKnown;
  const workerFolder = new Promise((resolve) => {
    folderKnown = resolve;
  });
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) {
      folderKnown(null);
      return;
    }
    // A worker already there is asked to look for a new build at once, not
    // at some later navigation.
    navigator.serviceWorker.register('service-worker.js').then((registration) => {
      folderKnown(registration.scope);
      if (registration.active) registration.update().catch(() => {});
    }, (error) => {
      console.info(`Playing offline is not available: ${error.message}`);
      folderKnown(null);
    });
  }

  function handOver(file, response) {
    if (!navigator.serviceWorker || navigator.serviceWorker.controller) return;
    const copy = response.clone();
    workerFolder.then(async (folder) => {
      if (!folder) return copy.body.cancel();
      // Only into the cache its worker made: a worker of a newer build may
      // have taken over (and deleted this build's cache) meanwhile.
      await navigator.serviceWorker.ready;
      const name = offline.cacheName(folder, build.id);
      if (!await caches.has(name)) return copy.body.cancel();
      return (await caches.open(name)).put(file, copy);
    }).catch((error) => console.info(`${file} is not kept for offline play: ${error.message}`));
  }

  // --- A run. --------------------------------------------------------------

  function endRun(status, line) {
    if (page.state !== 'running') return;
    page.state = 'ended';
    page.exitStatus = status;
    page.lastLine = line;
    page.module = null;
    stage.replaceChildren();
    showRunControls(false);
    endLine.textContent = line;
    show(ending, true);
    layout();
    el('play-again').focus();
  }

  function resetRunState() {
    page.runs += 1;
    page.frames = 0;
    page.frameTimes = [];
    page.held = null;
    page.exitStatus = null;
    page.lastLine = null;
    page.state = 'running';
    page.away = false;
    soundStarted = false;
    show(ending, false);
    show(awayLine, false);
  }

  // The media layer looks the canvas up by this id; every run gets a new one.
  function newCanvas() {
    const canvas = document.createElement('canvas');
    canvas.id = 'canvas';
    canvas.width = WIDTH;
    canvas.height = HEIGHT;
    stage.replaceChildren(canvas);
    layout();
    return canvas;
  }

  // The module compiles while the data may still be downloading, and starts
  // the game once its files are in. The game reads resource/... relative to
  // "/", where run.log and screenshot.bmp are written too.
  function fileSystemStep(module, files) {
    return () => {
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
    };
  }

  // Each frame the game shows: counted and timed; the first one brings the
  // run's buttons and the player's sound choice.
  function frameShown(module, n) {
    const now = performance.now();
    if (page.module !== module) return;
    page.frames = n;
    if (n === 1) {
      holdGame();  // the player may have gone away while it loaded
      showRunControls(true);
      applySound();
      tell(soundLineText());
      layout();
      if (page.firstFrameAt === null) {
        page.firstFrameAt = now;
        keepForOffline();
      }
    }
    page.frameTimes.push(now);
    if (page.frameTimes.length > RECENT_FRAMES) page.frameTimes.splice(0, RECENT_FRAMES / 2);
  }

  // How a run ends: the game's exit with its last line, a failure to start,
  // or the runtime's abort, a trap of the WebAssembly code among them (a
  // decoder that reads or writes out of bounds stops there, inside the
  // page's sandbox): each ends the run with one line on the page.
  // A run that did not exit leaves its sound device open: it is closed, so
  // that nothing of the stopped game plays on.
  function endings(module, lines) {
    const ended = (status, line) => {
      if (page.module === module) endRun(status, line);
    };
    const stopped = (line) => {
      const context = module.SDL2 && module.SDL2.audioContext;
      if (page.module === module && context && context.state !== 'closed') context.close().catch(() => {});
      ended(null, line);
    };
    return {
      onExit: (status) => ended(status, lines.out || lines.err || `The game stopped with status ${status}.`),
      onAbort: (what) => stopped(lines.err || `The game stopped: ${what}`),
      failedToStart: (error) => stopped(lines.err || `The game could not start: ${error.message || error}`),
      trapped: (error) => stopped(`The game stopped on a fault of its code: ${error.message || error}`),
    };
  }

  function newModule(canvas, parameters, files, code) {
    const lines = { out: null, err: null };
    const module = {
      canvas,
      // F9's full screen: the whole page, as the Full screen button's.
      fullscreenElement: document.documentElement,
      arguments: parameters.gameArguments.slice(),
      locateFile: (path) => new URL(path, location.href).href,
      print: (text) => {
        console.log(text);
        if (text !== '') lines.out = text;
      },
      printErr: (text) => {
        console.warn(text);
        if (text !== '') lines.err = text;
      },
      onQuorvixFrame: (n) => frameShown(module, n),
      onQuorvixHold: (k) => {
        if (page.module === module) page.held = k;
      },
    };
    const end = endings(module, lines);
    module.ends = end;
    module.onExit = end.onExit;
    module.onAbort = end.onAbort;
    module.instantiateWasm = (imports, receive) => {
      code.then((compiled) => WebAssembly.instantiate(compiled, imports)).then(receive, end.failedToStart);
      return {};
    };
    module.preRun = [fileSystemStep(module, files)];
    return module;
  }

  function startRun(parameters, files, code) {
    resetRunState();
    const module = newModule(newCanvas(), parameters, files, code);
    page.module = module;
    createQuorvix(module).catch(module.ends.failedToStart);
  }

  // A trap inside the frame loop (a read or write out of bounds, a division
  // by zero, the code's stack used up) surfaces as an uncaught error of the
  // task that resumed the loop; it ends the run as the runtime's abort does.
  window.addEventListener('error', (event) => {
    const error = event.error;
    if (page.module && (error instanceof WebAssembly.RuntimeError || error instanceof RangeError))
      page.module.ends.trapped(error);
  });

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
    let parameters;
    try {
      parameters = readParameters();
    } catch (error) {
      fail(error.message);
      return;
    }
    showProgress();
    const files = loadFiles(parameters);
    const code = loadCode();
    files.then(() => {
      page.dataLoadedAt = performance.now();
    }, () => {});
    Promise.all([files, code]).then(() => show(loader, false), (error) => fail(error.message));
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
    el('play-again').addEventListener('click', () => startRun(parameters, files, code));
    startRun(parameters, files, code);
  }

  main();
})();
