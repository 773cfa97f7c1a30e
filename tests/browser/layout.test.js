// The page's layout rules (web/layout.js), under node: the picture's whole
// scale and where the touch buttons and the bar go, for the screens the
// browser tests play on and the edges between their cases.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const { plan } = require('../../web/layout.js');

const PICTURE = { width: 320, height: 240 };
const NONE = { top: 0, right: 0, bottom: 0, left: 0 };

test('scale, places and button size for each kind of screen', () => {
  const cases = [
    // what, view, insets, ratio, touch -> scale, touch place, bar place, button size
    ['desktop 640 x 480: exact fit, no bar', [640, 480], NONE, 1, false, 2, 'none', 'none', 72],
    ['desktop 1280 x 720: the bar in the side margin', [1280, 720], NONE, 1, false, 3, 'none', 'side', 72],
    ['desktop 700 x 560: the bar below', [700, 560], NONE, 1, false, 2, 'none', 'below', 72],
    ['phone portrait, notched', [390, 844], { top: 47, right: 0, bottom: 34, left: 0 }, 3, true, 3, 'below', 'below', 72],
    ['phone landscape', [844, 390], NONE, 3, true, 4, 'sides', 'corner', 72],
    ['phone landscape, notched: smaller buttons', [844, 390], { top: 0, right: 47, bottom: 21, left: 47 }, 3, true, 4, 'sides', 'corner', 69],
    ['tablet 1366 x 1024: one multiple less', [1366, 1024], NONE, 2, true, 7, 'sides', 'corner', 50],
    ['tablet 1024 x 768: no room even one less', [1024, 768], NONE, 2, true, 6, 'over', 'over', 72],
  ];
  for (const [what, [width, height], inset, ratio, touch, scale, touchPlace, bar, button] of cases) {
    const got = plan({ view: { width, height }, inset, ratio, picture: PICTURE, touch });
    assert.deepEqual([got.scale, got.touch, got.bar, got.button], [scale, touchPlace, bar, button], what);
    // The picture lies inside the safe area, in whole screen pixels.
    assert.ok(got.x >= inset.left * ratio && got.y >= inset.top * ratio, what);
    assert.ok(got.x + got.width <= (width - inset.right) * ratio && got.y + got.height <= (height - inset.bottom) * ratio, what);
    assert.ok(Number.isInteger(got.x) && Number.isInteger(got.y), what);
  }
});

test('a window smaller than the picture still shows it once, at its corner', () => {
  const got = plan({ view: { width: 200, height: 100 }, inset: NONE, ratio: 1, picture: PICTURE, touch: true });
  assert.deepEqual([got.scale, got.x, got.y, got.touch], [1, 0, 0, 'over']);
});
