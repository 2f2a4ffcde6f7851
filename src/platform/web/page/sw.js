// The page's service worker: it keeps the page's files, so that the game loads and plays offline once it
// has been loaded. While the network answers, the page's files come from it, so that a new build is the
// one that runs at the next load; only when it does not are they taken from the cache. The cache is named
// for the build (the build writes its name and its files here), and a new build's worker, once it has
// its own cache, deletes every other.

const kBuild = '@PROBLEMAS_PAGE_BUILD@';
const kCache = 'problemas-' + kBuild;
// Relative to this file, which lies beside the page: the page plays from any folder of a host.
const kFiles = ['./', ...'@PROBLEMAS_PAGE_FILES@'.split(' ')];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(kCache)
      // Past the browser's own cache: a new build's cache must hold the new build's files.
      .then((cache) => cache.addAll(kFiles.map((file) => new Request(file, {cache: 'reload'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('problemas-') && name !== kCache)
                                        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

function ours(request) {
  if (request.method !== 'GET') return false;
  const url = new URL(request.url);
  return url.origin === self.location.origin && url.pathname.startsWith(new URL('./', self.location).pathname);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (!ours(request)) return;
  const kept = async () => {
    const cache = await caches.open(kCache);
    // The page opened with a query (?touch) is the same page.
    return await cache.match(request, {ignoreSearch: true}) ||
           (request.mode === 'navigate' ? await cache.match('./') : undefined);
  };
  // A host that answers with an error (down for maintenance, say) is as good as no network.
  event.respondWith(fetch(request).then(
    async (response) => (response.ok ? response : (await kept()) || response),
    async (error) => {
      const found = await kept();
      if (found) return found;
      throw error;
    }));
});

// The build's name, for the page (and its test) to ask.
self.addEventListener('message', (event) => {
  if (event.data === 'build' && event.source) event.source.postMessage({build: kBuild});
});
