// Frames the browser tests know the game by: the committed golden frames, and
// the parts of them that a normal (randomly seeded, freely running) game keeps
// still.
'use strict';
const path = require('node:path');
const { readBmpFile, firstDifference } = require('./bmp');

const GOLDEN = path.resolve(__dirname, '../../replay/golden');
const golden = (name) => readBmpFile(path.join(GOLDEN, `${name}.bmp`));

// The title's "press" line trembles by -3..1 pixels at random from the sixth
// frame on; the rest of the title never changes.
const TITLE_SHAKE = [0, 150, 320, 50];
// Play's READY banner, gone once the ready pause is over; with no key pressed
// nothing else on the screen moves.
const READY_BANNER = [100, 64, 122, 74];
// The title's logo, which the opening paints over with white.
const TITLE_LOGO = [32, 32, 256, 64];

function isTitle(frame) {
  return firstDifference(golden('title'), frame, [TITLE_SHAKE]) === null;
}

function isPlayStart(frame) {
  return firstDifference(golden('play'), frame, [READY_BANNER]) === null;
}

function isOpening(frame) {
  const [left, top, width, height] = TITLE_LOGO;
  for (let y = top; y < top + height; y++) {
    for (let x = left; x < left + width; x++) {
      const at = (y * frame.width + x) * 3;
      if (frame.rgb[at] !== 255 || frame.rgb[at + 1] !== 255 || frame.rgb[at + 2] !== 255) return false;
    }
  }
  return true;
}

// How far the picture of play has scrolled from REFERENCE: the shift
// (dx, dy) with frame(x, y) = reference(x + dx, y + dy) for most pixels,
// searched over dx in -range..range and dy in -8..8, leaving out the display
// at the top, the character in the middle and the place of the READY banner.
// Gives { dx, dy, share } with the share of compared pixels that agree.
function scrollFrom(reference, frame, range = 64) {
  const [bannerX, bannerY, bannerW, bannerH] = READY_BANNER;
  let best = { dx: 0, dy: 0, share: -1 };
  const { width, height } = frame;
  for (let dy = -8; dy <= 8; dy++) {
    for (let dx = -range; dx <= range; dx++) {
      let same = 0;
      let compared = 0;
      for (let y = 16; y < height; y += 2) {
        const ry = y + dy;
        if (ry < 16 || ry >= height) continue;
        for (let x = 0; x < width; x += 2) {
          const rx = x + dx;
          if (rx < 0 || rx >= width || (x >= 136 && x < 184 && y >= 100 && y < 150)) continue;
          if (rx >= bannerX && rx < bannerX + bannerW && ry >= bannerY && ry < bannerY + bannerH) continue;
          const a = (y * width + x) * 3;
          const b = (ry * width + rx) * 3;
          compared++;
          if (frame.rgb[a] === reference.rgb[b] && frame.rgb[a + 1] === reference.rgb[b + 1]
              && frame.rgb[a + 2] === reference.rgb[b + 2]) same++;
        }
      }
      const share = compared ? same / compared : 0;
      if (share > best.share) best = { dx, dy, share };
    }
  }
  return best;
}

module.exports = { GOLDEN, golden, TITLE_SHAKE, READY_BANNER, isTitle, isPlayStart, isOpening, scrollFrom };
