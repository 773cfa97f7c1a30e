// Where the picture, the touch buttons and the status bar go, from the
// window's size, its safe area (the part no notch, rounded corner or home bar
// covers) and its ratio of screen pixels to CSS pixels. Called by page.js at
// every change of size; a plain function of numbers, also run under node by
// the browser tests.
//
// The picture takes the largest whole multiple of its size that fits the
// safe area, counted in screen pixels so that every game pixel is a block of
// whole screen pixels. On a touch screen in portrait the buttons take a strip
// below the picture; in landscape they go into the side margins, the picture
// taking one multiple less where that makes room for them, or else faint over
// its lower corners.
/* global self */
(function (scope) {
  'use strict';

  const BAR = 32;            // the status bar's strip on a desktop, CSS pixels
  const TOUCH_BAR = 56;      // the bar's strip with touch-sized buttons
  const SIDE_BAR = 120;      // the narrowest side margin the bar may sit in
  const TOUCH_ROWS = 200;    // the touch buttons' strip in portrait, at most
  const BUTTON = 72;         // a touch button's size where there is room
  const BUTTON_LEAST = 48;   // the smallest a touch button is made
  const GAP = 10;            // between two touch buttons side by side
  const EDGE = 6;            // between a touch button and a margin's edges

  const fit = (width, height, picture) =>
    Math.max(1, Math.floor(Math.min(width / picture.width, height / picture.height)));

  // The size of two buttons side by side in a margin MARGIN CSS pixels wide,
  // or 0 when they do not fit.
  function buttonsIn(margin) {
    const size = Math.min(BUTTON, Math.floor((margin - 2 * EDGE - GAP) / 2));
    return size >= BUTTON_LEAST ? size : 0;
  }

  function desktop(safe, ratio, picture) {
    let areaHeight = safe.height;
    const scale = fit(safe.width, areaHeight, picture);
    const sideMargin = (safe.width - picture.width * scale) / 2 / ratio;
    const roomBelow = (areaHeight - picture.height * scale) / 2 / ratio;
    // The bar sits in a side margin or below the picture; when neither has
    // room, a strip is made for it below, unless that costs a step of scale:
    // then the picture keeps its scale and the bar is not shown (Escape
    // still quits, F9 still switches full screen).
    let bar = 'side';
    if (sideMargin < SIDE_BAR && roomBelow < BAR) {
      bar = 'below';
      if (fit(safe.width, areaHeight - BAR * ratio, picture) === scale) areaHeight -= BAR * ratio;
      else bar = 'none';
    } else if (sideMargin < SIDE_BAR) {
      bar = 'below';
    }
    return { scale, areaHeight, bar, touch: 'none', button: BUTTON };
  }

  function touchPortrait(safe, ratio, picture) {
    const strip = Math.min(TOUCH_ROWS, safe.height / ratio * 0.4) + TOUCH_BAR;
    const areaHeight = safe.height - strip * ratio;
    return { scale: fit(safe.width, areaHeight, picture), areaHeight, bar: 'below', touch: 'below', button: BUTTON };
  }

  function touchLandscape(safe, ratio, picture) {
    const most = fit(safe.width, safe.height, picture);
    for (const scale of [most, most - 1]) {
      if (scale < 1) break;
      const button = buttonsIn((safe.width - picture.width * scale) / 2 / ratio);
      if (button) return { scale, areaHeight: safe.height, bar: 'corner', touch: 'sides', button };
    }
    return { scale: most, areaHeight: safe.height, bar: 'over', touch: 'over', button: BUTTON };
  }

  // VIEW: { width, height } of the window and INSET: { top, right, bottom,
  // left } of its safe area, in CSS pixels; RATIO screen pixels to the CSS
  // pixel; PICTURE: { width, height } of the game's picture. Gives the scale,
  // the picture's top left corner in screen pixels, its margin beside it in
  // CSS pixels (from the safe area's edge), where the bar and the touch
  // buttons go, and the touch buttons' size.
  function plan({ view, inset, ratio, picture, touch }) {
    const safe = {
      x: inset.left * ratio,
      y: inset.top * ratio,
      width: Math.max(0, view.width - inset.left - inset.right) * ratio,
      height: Math.max(0, view.height - inset.top - inset.bottom) * ratio,
    };
    const portrait = view.height > view.width;
    const chosen = !touch ? desktop(safe, ratio, picture)
      : portrait ? touchPortrait(safe, ratio, picture) : touchLandscape(safe, ratio, picture);
    const width = picture.width * chosen.scale;
    const height = picture.height * chosen.scale;
    const x = Math.max(0, Math.floor(safe.x + (safe.width - width) / 2));
    const y = Math.max(0, Math.floor(safe.y + (chosen.areaHeight - height) / 2));
    return {
      scale: chosen.scale, x, y, width, height,
      margin: (x - safe.x) / ratio,
      bar: chosen.bar, touch: chosen.touch, button: chosen.button,
    };
  }

  const layout = { plan, BUTTON_LEAST };
  if (typeof module === 'object' && module.exports) module.exports = layout;
  else scope.quorvixLayout = layout;
})(typeof self !== 'undefined' ? self : globalThis);
