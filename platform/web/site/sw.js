// The service worker: keeps one whole version of the game (page, module, data, pictures,
// fonts and, once played, sounds) so that it starts without a network after a first visit.
// A new version is fetched in the background into a cache of its own and taken at the next
// start (this worker waits until the game's page has gone), so the module and its data always
// come from one build. The save lives in the page's storage and is never touched here.
"use strict";
const site = /*CHEF_CACHE*/null;   // { version, first: [files needed before play], later: [sounds] }
const name = "chefstack-" + site.version;
const wanted = new Set([...site.first, ...site.later]);

// A file whose name carries its content hash is checked against it: a damaged download is
// refused (and fetched again on the next try), never kept.
async function checked(file, response) {
  if (!response.ok) throw new Error(file + ": " + response.status);
  const m = /\.([0-9a-f]{12})\.[A-Za-z0-9]+$/.exec(file);
  if (!m) return response;
  const body = await response.clone().arrayBuffer();
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", body));
  const hex = Array.from(digest.slice(0, 6), (b) => b.toString(16).padStart(2, "0")).join("");
  if (hex !== m[1]) throw new Error(file + " arrived damaged");
  return response;
}

async function keep(cache, file) {
  for (let attempt = 0; ; attempt++) {
    try {
      const response = await checked(file, await fetch(file, { cache: attempt ? "reload" : "default" }));
      await cache.put(file, response);
      return;
    } catch (e) {
      if (attempt >= 2) throw e;
    }
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(name);
    // The page of this very version: one that names another version is not kept.
    const page = await fetch("./", { cache: "reload" });
    const text = await page.clone().text();
    if (!page.ok || !text.includes('"version":"' + site.version + '"')) throw new Error("the page is of another version");
    await cache.put("index.html", page);
    await Promise.all(site.first.map((file) => keep(cache, file)));
    try { await keep(cache, "manifest.webmanifest"); } catch (e) { /* installs without it */ }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith("chefstack-") && key !== name) await caches.delete(key);
    await self.clients.claim();
  })());
});

// The page asks: "take" (this waiting version may take over: the page is going) and
// "later" (keep the sounds too, once the game plays).
self.addEventListener("message", (event) => {
  if (event.data === "take") self.skipWaiting();
  else if (event.data === "later")
    event.waitUntil(caches.open(name).then((cache) => Promise.all(site.later.map(async (file) => {
      if (!(await cache.match(file))) await keep(cache, file).catch(() => {});
    }))));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const file = url.pathname.slice(scope.pathname.length);
  event.respondWith((async () => {
    const cache = await caches.open(name);
    if (file === "" || file === "index.html") {
      const page = await cache.match("index.html");
      if (page) return page;
      return fetch(request);
    }
    if (wanted.has(file) && !url.search) {
      const kept = await cache.match(file);
      if (kept) return kept;
      // Missing from the cache: from the network, and kept for next time.
      const response = await fetch(request);
      if (response.ok) checked(file, response.clone()).then((r) => cache.put(file, r)).catch(() => {});
      return response;
    }
    return fetch(request).catch(async (e) => (await cache.match(file)) || Promise.reject(e));
  })());
});
