// The page's reader of the data file, under node, on archives made by tar
// exactly as the web build makes quorvix.data.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const { readTar, missingFiles } = require('../../web/tar.js');

const TOP = path.resolve(__dirname, '../..');
const TAR_OPTIONS = ['--format=ustar', '--sort=name', '--mtime=@0', '--owner=0', '--group=0', '--numeric-owner'];

function makeTar(folder, ...names) {
  return execFileSync('tar', [...TAR_OPTIONS, '-cf', '-', '-C', folder, ...names], { maxBuffer: 1 << 28 });
}

function filesUnder(folder, prefix = '') {
  return fs.readdirSync(path.join(folder, prefix), { withFileTypes: true }).flatMap((entry) => {
    const name = prefix ? `${prefix}/${entry.name}` : entry.name;
    return entry.isDirectory() ? filesUnder(folder, name) : [name];
  });
}

test('the game data unpacks to exactly the files of resource/', () => {
  const entries = readTar(makeTar(TOP, 'resource'));
  const files = entries.filter((entry) => entry.type === 'file');
  assert.deepEqual(files.map((entry) => entry.name).sort(), filesUnder(TOP, 'resource').sort());
  for (const entry of files)
    assert.ok(Buffer.from(entry.data).equals(fs.readFileSync(path.join(TOP, entry.name))), entry.name);
  assert.ok(entries.some((entry) => entry.type === 'dir' && entry.name === 'resource/image'));
});

test('long names, empty files and an archive of one folder', () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvix-tar-'));
  try {
    // Over 100 bytes: tar splits it between the name and prefix fields.
    const deep = 'resource/' + 'a-long-folder-name/'.repeat(6) + 'the-file-at-the-bottom.bin';
    fs.mkdirSync(path.join(folder, path.dirname(deep)), { recursive: true });
    fs.writeFileSync(path.join(folder, deep), Buffer.from([0, 1, 2, 255]));
    fs.writeFileSync(path.join(folder, 'resource/empty'), '');
    const entries = readTar(makeTar(folder, 'resource'));
    const byName = new Map(entries.map((entry) => [entry.name, entry]));
    assert.ok(deep.length > 100);
    assert.deepEqual([...byName.get(deep).data], [0, 1, 2, 255]);
    assert.equal(byName.get('resource/empty').data.length, 0);
    assert.equal(byName.get('resource').type, 'dir');
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('a damaged archive is one line naming the fault', () => {
  const good = makeTar(TOP, 'resource/dat');
  const entries = readTar(good);
  const firstFileSize = entries[1].data.length;
  // Where the end marker starts: after the last entry's data, in whole blocks.
  const endOfEntries = entries.reduce((at, entry) => at + 512 + Math.ceil(entry.data.length / 512) * 512, 0);
  const flipped = Buffer.from(good);
  flipped[512 + 3] ^= 0x20;  // a letter of the second entry's name
  const unsafe = Buffer.from(good.subarray(0, 512));
  unsafe.write('../etc/x\0', 0, 'latin1');
  let sum = 0;
  for (let i = 0; i < 512; i++) sum += i >= 148 && i < 156 ? 32 : unsafe[i];
  unsafe.write(sum.toString(8).padStart(6, '0') + '\0 ', 148, 'latin1');
  const cases = [
    ['header checksum', flipped, /^damaged header at byte 512$/],
    ['cut inside a file', good.subarray(0, 1024 + Math.floor(firstFileSize / 2)), /^the archive ends inside resource\/dat\//],
    ['cut inside a header', good.subarray(0, 700), /^the archive is cut short at byte 512, before its end marker$/],
    ['cut at the end of an entry', good.subarray(0, endOfEntries), new RegExp(`^the archive is cut short at byte ${endOfEntries},`)],
    ['one zero block of the end marker', good.subarray(0, endOfEntries + 512), new RegExp(`^a lone zero block at byte ${endOfEntries} `)],
    ['a zero block among the entries', Buffer.concat([good.subarray(0, 512), Buffer.alloc(512), good.subarray(512)]),
      /^a lone zero block at byte 512 inside the archive$/],
    ['bytes after the end', Buffer.concat([good, Buffer.from('x')]), new RegExp(`^bytes after the end of the archive, at byte ${good.length}$`)],
    ['empty', Buffer.alloc(0), /cut short at byte 0/],
    ['a name leaving the folder', Buffer.concat([unsafe, Buffer.alloc(1024)]), /^unsafe entry name "..\/etc\/x"/],
  ];
  for (const [what, bytes, line] of cases)
    assert.throws(() => readTar(bytes), { message: line }, what);
});

test('the files the game reads by name must all be in the archive', () => {
  // The list the build takes from the game's resource table.
  const facts = path.join(process.env.QUORVIX_WEB || path.join(TOP, 'build-web'), 'quorvix-build.js');
  const sandbox = {};
  new Function('self', fs.readFileSync(facts, 'utf8'))(sandbox);
  const { files } = sandbox.quorvixBuild;
  assert.ok(files.includes('resource/image/tuk.bmp') && files.includes('resource/dat/field.dat'), files.join(' '));
  assert.deepEqual(missingFiles(readTar(makeTar(TOP, 'resource')), files), []);
  assert.deepEqual(missingFiles(readTar(makeTar(TOP, 'resource/image', 'resource/dat')), files),
    files.filter((name) => name.startsWith('resource/sound/')));
});
