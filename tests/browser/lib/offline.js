// Waiting for the page's offline copy: the service worker serves the page and
// its cache holds every file of the page's build (the page's hand-over of its
// own downloads included). Gives the cache's name.
'use strict';

async function waitForOfflineCopy(page) {
  await page.waitForFunction(async () => {
    if (!navigator.serviceWorker.controller) return false;
    const { scope } = await navigator.serviceWorker.ready;
    const name = window.quorvixOffline.cacheName(scope, window.quorvixPage.build);
    if (!await caches.has(name)) return false;
    return (await (await caches.open(name)).keys()).length === window.quorvixBuild.cached.length;
  }, { polling: 100 });
  return page.evaluate(async () => window.quorvixOffline.cacheName((await navigator.serviceWorker.ready).scope,
    window.quorvixPage.build));
}

module.exports = { waitForOfflineCopy };
