// The node build of quorvix-replay runs SDL2's browser back ends, which look
// for gamepads (and listen on the window for new ones) and a Web Audio
// context (resumed on the page's first key press) at start-up. Node has none of them: these stand-ins report no pad,
// hear no event and give an audio device that never asks for samples, as the
// desktop tool's dummy drivers are.
if (typeof window === 'undefined') {
  globalThis.window = {
    addEventListener: function () {},
    removeEventListener: function () {},
  };
}
if (typeof navigator === 'undefined') {
  globalThis.navigator = {};
}
if (typeof document === 'undefined') {
  globalThis.document = {
    addEventListener: function () {},
    removeEventListener: function () {},
    getElementById: function () { return null; },
    querySelector: function () { return null; },
  };
}
if (!navigator.getGamepads) {
  navigator.getGamepads = function () { return []; };
}
if (typeof AudioContext === 'undefined') {
  globalThis.AudioContext = function () {
    this.sampleRate = 22050;
    this.currentTime = 0;
    this.state = 'running';
    this.destination = {};
  };
  AudioContext.prototype.createScriptProcessor = function () {
    return { connect: function () {}, disconnect: function () {}, onaudioprocess: null };
  };
  AudioContext.prototype.createBuffer = function (channels, length, rate) {
    return { getChannelData: function () { return new Float32Array(length); }, duration: length / rate };
  };
  AudioContext.prototype.resume = function () { return Promise.resolve(); };
  AudioContext.prototype.suspend = function () { return Promise.resolve(); };
  AudioContext.prototype.close = function () { return Promise.resolve(); };
}
// The replay asks for SDL's dummy audio driver unless one is named; in
// WebAssembly without threads that driver cannot run, so the tool names the
// browser one, which the stand-in above serves.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (!ENV['SDL_AUDIODRIVER']) ENV['SDL_AUDIODRIVER'] = 'emscripten';
});
