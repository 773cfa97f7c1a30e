// What the page and its service worker agree on about the offline copy of
// the game. A cache belongs to the whole site, not to a folder, and a portal
// serves many games, or many builds of one, from one site: so each copy's
// cache is named by the folder it is served from (the worker's scope) and by
// its build, and a worker keeps and deletes only its own folder's caches.
// The two large files are downloaded once: on a first visit the page fetches
// them itself and hands them to the cache, and the worker fetches the rest.
/* global self */
(function (scope) {
  'use strict';
  // A folder's address never holds a blank (it would be %20), so the blanks
  // keep one folder's names apart from those of a folder inside it.
  const PREFIX = 'quorvix ';
  scope.quorvixOffline = {
    handedOver: ['quorvix.wasm', 'quorvix.data'],
    cacheName: (folder, build) => `${PREFIX}${folder} ${build}`,
    isFolders: (name, folder) => name.startsWith(`${PREFIX}${folder} `),
    // Earlier builds named their cache "quorvix-" and the build alone.
    isOldName: (name) => /^quorvix-[0-9a-f]+$/.test(name),
  };
})(self);
