// Keeps the game's files for playing offline, in a cache named after the
// build (quorvix-build.js names the build and its files). A new build is a
// new worker: it fetches its files afresh, and once it runs, the caches of
// earlier builds are deleted. Each file is answered from the cache first, so
// a page opened once plays with the network gone. Addresses are relative to
// the worker, so the game works under any folder of any server.
/* global self, caches, fetch, importScripts */
'use strict';
importScripts('quorvix-build.js');
const build = self.quorvixBuild;
const CACHE = `quorvix-${build.id}`;
const PREFIX = 'quorvix-';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(build.cached.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page's own address (a folder, or index.html with test parameters) is
// answered with index.html; other files by their address without parameters.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const hit = await cache.match(request, { ignoreSearch: true })
      || (request.mode === 'navigate' ? await cache.match('index.html') : undefined);
    return hit || fetch(request);
  }));
});
