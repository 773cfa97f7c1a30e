// Keeps the game's files for playing offline (quorvix-build.js names the
// build and its files, offline.js the cache). A new build is a new worker:
// it fetches its files afresh, and once it runs, the caches of this folder's
// earlier builds are deleted; other folders' copies keep theirs. Each file is
// answered from the cache first, so a page opened once plays with the network
// gone. Addresses are relative to the worker, so the game works under any
// folder of any server.
/* global self, caches, fetch, importScripts */
'use strict';
importScripts('quorvix-build.js', 'offline.js');
const build = self.quorvixBuild;
const offline = self.quorvixOffline;
const FOLDER = self.registration.scope;
const CACHE = offline.cacheName(FOLDER, build.id);

// The first worker of a folder was registered by a page that is downloading
// the large files itself and hands them over; a later build's worker fetches
// all of its files before it takes over, so that it never takes over without
// them.
self.addEventListener('install', (event) => {
  const first = !self.registration.active;
  const files = build.cached.filter((file) => !first || !offline.handedOver.includes(file));
  event.waitUntil(caches.open(CACHE)
    .then(async (cache) => {
      const missing = [];
      for (const file of files)
        if (!await cache.match(file)) missing.push(new Request(file, { cache: 'reload' }));
      await cache.addAll(missing);
    })
    .then(() => self.skipWaiting()));
});

async function isEarlierBuild(name) {
  if (name === CACHE) return false;
  if (offline.isFolders(name, FOLDER)) return true;
  // A cache of the old naming is this folder's when it holds this folder's page.
  return offline.isOldName(name) && !!await (await caches.open(name)).match(new URL('index.html', FOLDER).href);
}

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then(async (names) => {
      for (const name of names)
        if (await isEarlierBuild(name)) await caches.delete(name);
    })
    .then(() => self.clients.claim()));
});

// The build's file an address names, or null.
function buildFile(url) {
  const file = url.href.startsWith(FOLDER) ? url.pathname.slice(new URL(FOLDER).pathname.length) : null;
  return build.cached.includes(file) ? file : null;
}

// The page's own address (a folder, or index.html with test parameters) is
// answered with index.html; other files by their address without parameters.
// A file of the build missing from the cache (a first visit closed before the
// page handed its downloads over) is kept when it comes in.
async function answer(request) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(request, { ignoreSearch: true })
    || (request.mode === 'navigate' ? await cache.match('index.html') : undefined);
  if (hit) return hit;
  const response = await fetch(request);
  const file = buildFile(new URL(request.url));
  if (file && response.status === 200) cache.put(file, response.clone()).catch(() => {});
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
