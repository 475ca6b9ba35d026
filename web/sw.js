// The site's service worker: it answers every request of the site from a cache of the site's
// files, taken whole at installation (the guide as it is read), with the cross-origin isolation
// headers added, so that the page gets its shared memory from any static web space and starts
// with no network.
// The build (web/make_site.cmake) fills in the version, a digest of the files, the list of those
// kept at installation and the folders of those kept as read (both from web/site-files.txt),
// and the isolation headers (web/isolation-headers.txt).
'use strict';

const VERSION = '@SITE_VERSION@';
const DIGEST = '@SITE_DIGEST@';
const FILES = [@SITE_FILES@];

// One cache per version of the site; the scope keeps apart two copies published on one origin
// (a user's pages of GitHub Pages share it), which must not delete each other's cache.
const PREFIX = 'urna-scelta ';
const SCOPE = self.registration.scope;
const CACHE = `${PREFIX}${VERSION} ${DIGEST} ${SCOPE}`;

const KEPT_AS_READ = [@SITE_KEPT_AS_READ@];

const ISOLATION = @SITE_ISOLATION@;

self.addEventListener('install', (event) => {
  // Asked again of the server, not of the browser's own cache, which may still hold files of
  // the version before (a host's max-age): the cache is of this version alone. A server that
  // has them unchanged answers with their headers only.
  event.waitUntil(
    caches.open(CACHE).then((cache) =>
      cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' })))),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name !== CACHE && name.startsWith(PREFIX) && name.endsWith(` ${SCOPE}`)) {
          await caches.delete(name);
        }
      }
      await self.clients.claim();
    })(),
  );
});

// A page that finds a newer version installed asks for it before it starts anything.
self.addEventListener('message', (event) => {
  if (event.data === 'nuova versione') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});

async function answer(request) {
  // The address's query (?programma=scelta) names no other file.
  const cached = await caches.match(request, { cacheName: CACHE, ignoreSearch: true });
  if (cached) return isolated(cached);
  const response = await fetch(request);
  // The guide and the programs for a page without shared memory are not taken at installation:
  // each of their files joins the cache once read.
  const path = new URL(request.url).pathname;
  if (response.ok && KEPT_AS_READ.some((folder) => path.startsWith(new URL(folder, SCOPE).pathname))) {
    const cache = await caches.open(CACHE);
    await cache.put(request, response.clone());
  }
  return isolated(response);
}

// The same response with the isolation headers; redirects and other origins' answers stay
// as they are (their headers cannot be rewritten).
function isolated(response) {
  if (response.type !== 'basic' && response.type !== 'default') return response;
  const headers = new Headers(response.headers);
  for (const [name, value] of Object.entries(ISOLATION)) headers.set(name, value);
  return new Response(response.body, {
    status: response.status,
    statusText: response.statusText,
    headers,
  });
}
