// Keeps the site's own files, so the game starts without a network after one visit. The page
// asks for nothing else; a new build brings a new cache and drops the old one.
const CACHE = 'bempo-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key !== CACHE).map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

// The network first, so a new build shows at once; the cache when there is no network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== location.origin) return;
  event.respondWith(fetch(event.request).catch(() =>
    caches.open(CACHE).then((cache) => cache.match(event.request, {ignoreSearch: true}))));
});
