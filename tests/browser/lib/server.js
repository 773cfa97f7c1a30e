// A static file server on 127.0.0.1 and a free port, for one test file:
// serves a folder (the web build), plus extra paths mapped to bytes held in
// memory (a damaged data file, a recording) or to a body that never ends.
// Sends Content-Length and Cache-Control: no-store (so that only a service
// worker can keep a file), and logs the path of every request; with
// { compress: true } it gzips every file but a picture for a browser that
// accepts it, as a real server would.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.bmp': 'image/bmp',
  '.webmanifest': 'application/manifest+json',
};

async function startServer(folder, { compress = false } = {}) {
  const root = path.resolve(folder);
  const extra = new Map();
  const endless = new Set();
  const requests = [];
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const name = decodeURIComponent(url.pathname);
    requests.push(name);
    if (endless.has(name)) {
      response.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Cache-Control': 'no-store' });
      const chunk = Buffer.alloc(1 << 20);
      const more = () => {
        while (!response.destroyed && response.write(chunk));
      };
      response.on('drain', more);
      more();
      return;
    }
    let body = extra.get(name);
    if (body === undefined) {
      const file = path.join(root, path.normalize(name.endsWith('/') ? `${name}index.html` : name));
      if (file.startsWith(root + path.sep) && fs.existsSync(file) && fs.statSync(file).isFile())
        body = fs.readFileSync(file);
    }
    if (body === undefined) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
      return;
    }
    const headers = { 'Content-Type': TYPES[path.extname(name.endsWith('/') ? 'index.html' : name)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
    if (compress && path.extname(name) !== '.png' && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = zlib.gzipSync(body);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    // Serves BYTES at the absolute path NAME from now on.
    put(name, bytes) {
      extra.set(name, Buffer.from(bytes));
    },
    // Serves a body without end (and without Content-Length) at NAME.
    putEndless(name) {
      endless.add(name);
    },
    // The paths asked for so far, in order.
    requests,
    close() {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

module.exports = { startServer };
