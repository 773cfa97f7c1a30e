// Reads an uncompressed ustar archive (the game's data file) into a list of
// entries. Used by the page to unpack quorvix.data, and by the tests under
// node, so it touches nothing of the browser.
//
//   readTar(bytes) -> [{ name, type: 'file' | 'dir', data: Uint8Array }]
//   missingFiles(entries, names) -> the names no file entry has
//
// A damaged archive throws an Error with one line naming what is wrong and
// where; the page shows that line.
(function (root) {
  'use strict';

  const BLOCK = 512;

  function text(bytes, start, length) {
    let end = start;
    while (end < start + length && bytes[end] !== 0) end++;
    let out = '';
    for (let i = start; i < end; i++) out += String.fromCharCode(bytes[i]);
    return out;
  }

  // Numeric fields are octal text, padded with spaces or NULs.
  function octal(bytes, start, length, what, offset) {
    const field = text(bytes, start, length).trim();
    if (!/^[0-7]+$/.test(field))
      throw new Error(`bad ${what} field in the header at byte ${offset}`);
    return parseInt(field, 8);
  }

  function isZeroBlock(bytes, offset) {
    for (let i = offset; i < offset + BLOCK; i++) if (bytes[i] !== 0) return false;
    return true;
  }

  // The checksum counts the header's bytes with its own field read as blanks.
  function checksumOk(bytes, offset) {
    const stored = octal(bytes, offset + 148, 8, 'checksum', offset);
    let sum = 0;
    for (let i = 0; i < BLOCK; i++)
      sum += i >= 148 && i < 156 ? 32 : bytes[offset + i];
    return sum === stored;
  }

  // Entry names stay inside the folder they are unpacked into.
  function safeName(name, offset) {
    const parts = name.split('/').filter((part) => part !== '' && part !== '.');
    if (name.startsWith('/') || parts.includes('..') || parts.length === 0)
      throw new Error(`unsafe entry name "${name}" at byte ${offset}`);
    return parts.join('/');
  }

  // Only a whole archive is taken: every entry inside the bytes, then the
  // end-of-archive marker (two zero blocks), then nothing but zeros (tar pads
  // its output to a whole record). An archive cut at an entry's end, a zero
  // block among the entries or anything after the end is refused.
  function readTar(input) {
    const bytes = input instanceof Uint8Array ? input : new Uint8Array(input);
    const entries = [];
    let offset = 0;
    while (offset + BLOCK <= bytes.length) {
      if (isZeroBlock(bytes, offset)) {
        if (offset + 2 * BLOCK > bytes.length || !isZeroBlock(bytes, offset + BLOCK))
          throw new Error(`a lone zero block at byte ${offset} inside the archive`);
        for (let i = offset + 2 * BLOCK; i < bytes.length; i++)
          if (bytes[i] !== 0) throw new Error(`bytes after the end of the archive, at byte ${i}`);
        return entries;
      }
      if (!checksumOk(bytes, offset))
        throw new Error(`damaged header at byte ${offset}`);
      const shortName = text(bytes, offset, 100);
      const prefix = text(bytes, offset + 345, 155);
      const name = safeName(prefix ? `${prefix}/${shortName}` : shortName, offset);
      const size = octal(bytes, offset + 124, 12, 'size', offset);
      const flag = String.fromCharCode(bytes[offset + 156]);
      const start = offset + BLOCK;
      if (start + size > bytes.length)
        throw new Error(`the archive ends inside ${name}`);
      if (flag === '0' || flag === '\0') {
        entries.push({ name, type: 'file', data: bytes.subarray(start, start + size) });
      } else if (flag === '5') {
        entries.push({ name, type: 'dir', data: bytes.subarray(start, start) });
      } else {
        throw new Error(`${name} is neither a file nor a folder (type "${flag}")`);
      }
      offset = start + Math.ceil(size / BLOCK) * BLOCK;
    }
    throw new Error(`the archive is cut short at byte ${offset}, before its end marker`);
  }

  // The files of NAMES that the entries lack, in the order given.
  function missingFiles(entries, names) {
    const files = new Set(entries.filter((entry) => entry.type === 'file').map((entry) => entry.name));
    return names.filter((name) => !files.has(name));
  }

  if (typeof module === 'object' && module.exports) module.exports = { readTar, missingFiles };
  else Object.assign(root, { readTar, missingFiles });
})(this);
