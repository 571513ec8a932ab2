// Keeps the site in the browser so that it opens without a connection. The
// build puts `version` (a digest of the site's files) and `files` (paths
// relative to this worker) in front of this text: a new build is a new
// worker, which the browser installs beside the old one.
//
// Everything is addressed relative to this worker, so the site works from
// any folder of any server.
const cacheName = `quarnel32-${version}`;
const home = new URL("./", self.location.href).href;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Past the HTTP cache: an older copy there would mix two versions.
    await cache.addAll(files.map((file) => new Request(new URL(file, home), { cache: "reload" })));
    // The asset names carry their digest, so a page of the old version
    // still finds its files on the server or in its tab; no reason to wait
    // for every tab to close.
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("quarnel32-") && name !== cacheName) {
        await caches.delete(name);
      }
    }
    await self.clients.claim();
  })());
});

// The page itself comes from the server while there is one, so a reload
// shows a new version at once; without a connection, the kept one. The
// other files never change under their names: the kept copy first.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || !request.url.startsWith(home)) {
    return;
  }
  if (request.mode === "navigate") {
    event.respondWith(fetch(request).catch(async () =>
      await caches.match(request, { cacheName, ignoreSearch: true }) ??
      await caches.match(home, { cacheName }) ?? Response.error()));
    return;
  }
  event.respondWith((async () =>
    await caches.match(request, { cacheName }) ?? fetch(request))());
});
