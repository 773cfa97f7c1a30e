// Windows BMP files of 24 or 32 bits per pixel, as the game saves its frames,
// read into top-down RGB rows; and the comparison of such a frame with the
// canvas's RGBA pixels.
'use strict';
const fs = require('node:fs');

function readBmp(bytes) {
  if (bytes.length < 54 || bytes.toString('latin1', 0, 2) !== 'BM') throw new Error('not a BMP file');
  const offset = bytes.readUInt32LE(10);
  const width = bytes.readInt32LE(18);
  const rawHeight = bytes.readInt32LE(22);
  const bits = bytes.readUInt16LE(28);
  const compression = bytes.readUInt32LE(30);
  if ((bits !== 24 && bits !== 32) || (compression !== 0 && compression !== 3))
    throw new Error(`unsupported BMP: ${bits} bits, compression ${compression}`);
  const height = Math.abs(rawHeight);
  const stride = Math.ceil((width * bits) / 32) * 4;
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; y++) {
    const row = offset + (rawHeight > 0 ? height - 1 - y : y) * stride;
    for (let x = 0; x < width; x++) {
      const at = row + (x * bits) / 8;  // blue, green, red (and a spare byte)
      const to = (y * width + x) * 3;
      rgb[to] = bytes[at + 2];
      rgb[to + 1] = bytes[at + 1];
      rgb[to + 2] = bytes[at];
    }
  }
  return { width, height, rgb };
}

function readBmpFile(file) {
  return readBmp(fs.readFileSync(file));
}

// A 24-bit bottom-up BMP of an RGB frame, for leaving a failed frame to look at.
function writeBmp(file, frame) {
  const stride = Math.ceil((frame.width * 3) / 4) * 4;
  const bytes = Buffer.alloc(54 + stride * frame.height);
  bytes.write('BM', 0, 'latin1');
  bytes.writeUInt32LE(bytes.length, 2);
  bytes.writeUInt32LE(54, 10);
  bytes.writeUInt32LE(40, 14);
  bytes.writeInt32LE(frame.width, 18);
  bytes.writeInt32LE(frame.height, 22);
  bytes.writeUInt16LE(1, 26);
  bytes.writeUInt16LE(24, 28);
  bytes.writeUInt32LE(stride * frame.height, 34);
  for (let y = 0; y < frame.height; y++) {
    for (let x = 0; x < frame.width; x++) {
      const from = (y * frame.width + x) * 3;
      const to = 54 + (frame.height - 1 - y) * stride + x * 3;
      bytes[to] = frame.rgb[from + 2];
      bytes[to + 1] = frame.rgb[from + 1];
      bytes[to + 2] = frame.rgb[from];
    }
  }
  fs.writeFileSync(file, bytes);
}

const hex = (rgb, at) => '#' + [0, 1, 2].map((i) => rgb[at + i].toString(16).padStart(2, '0')).join('');

// The first pixel, in reading order, where two frames differ, skipping the
// rectangles in `ignore` ([x, y, width, height] each); null when they agree.
function firstDifference(expected, actual, ignore = []) {
  if (expected.width !== actual.width || expected.height !== actual.height)
    return { size: `${actual.width}x${actual.height} instead of ${expected.width}x${expected.height}` };
  const skipped = (x, y) => ignore.some(([left, top, w, h]) => x >= left && x < left + w && y >= top && y < top + h);
  for (let y = 0; y < expected.height; y++) {
    for (let x = 0; x < expected.width; x++) {
      const at = (y * expected.width + x) * 3;
      if ((expected.rgb[at] !== actual.rgb[at] || expected.rgb[at + 1] !== actual.rgb[at + 1]
          || expected.rgb[at + 2] !== actual.rgb[at + 2]) && !skipped(x, y))
        return { x, y, expected: hex(expected.rgb, at), actual: hex(actual.rgb, at) };
    }
  }
  return null;
}

function describeDifference(difference) {
  if (difference.size) return `the frame is ${difference.size}`;
  return `first differing pixel (${difference.x}, ${difference.y}): ${difference.actual} instead of ${difference.expected}`;
}

module.exports = { readBmp, readBmpFile, writeBmp, firstDifference, describeDifference };
