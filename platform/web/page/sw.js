// The published game's service worker: keeps this build's files so that a
// game loaded once plays offline. Each build has a cache of its own, named by
// a hash of its files: a new build installs beside the old one and replaces
// it once no page of the old one is open.
'use strict';
const Cache = 'brakkel-@BRAKKEL_SITE_VERSION@';
const Files = ['./', @BRAKKEL_SITE_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(Cache).then((cache) => cache.addAll(Files)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('brakkel-') && name !== Cache).map((name) => caches.delete(name)))));
});

// This build's files come from its cache (the page with or without
// ?watch); anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(Cache)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
