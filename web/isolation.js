// Whether the page may start its programs, and with shared memory: a browser gives it only to
// a cross-origin isolated page. Where the server does not isolate the page, the site's service
// worker (sw.js) does, from the next load on: the page reloads itself once. Where nothing
// isolates it (no service worker, a browser that refuses it) or isolation brings no shared
// memory, the programs still run, built to wait without it (page.js chooses). The same worker
// keeps the site for use with no network and takes a newer version at the next start.
// A classic script, so that it speaks even where the page's modules cannot load (a file).
(function (root) {
  'use strict';

  const WHAT_TO_DO =
    ' Aprila da un indirizzo https:// oppure da http://localhost (anche dopo averla scaricata:' +
    ' vedi LEGGIMI.txt); i programmi per Windows e per Linux funzionano anche senza rete.';
  const AS_FILE = 'Aperta come file, questa pagina non può avviare i programmi.' + WHAT_TO_DO;
  const INCOMPLETE =
    'Questa pagina non ha potuto preparare i suoi file: forse il sito non è stato pubblicato' +
    ' per intero (vedi LEGGIMI.txt).' + WHAT_TO_DO;

  // At most one reload of its own for each load the user asked for: the mark is taken back by
  // the load it led to, so that no answer of the browser can make the page reload for ever.
  const MARK = 'urna-scelta: ricaricata';
  let reloadedByUs = true;
  try {
    reloadedByUs = root.sessionStorage.getItem(MARK) !== null;
    root.sessionStorage.removeItem(MARK);
  } catch {
    // No storage, no way to tell a loop: never reload.
  }

  function reloadOnce() {
    if (reloadedByUs) return false;
    try {
      root.sessionStorage.setItem(MARK, '1');
    } catch {
      return false;
    }
    // The same address loaded anew in place of this document, not a reload: a reload leaves
    // this document, not isolated, for the browser's back/forward cache to bring back at the
    // user's next reload, where it would never start.
    root.location.replace(root.location.href.replace(/#.*$/, ''));
    return true;
  }

  const never = new Promise(() => {});
  let asked = false; // whether the page's modules came to ask

  // Resolves true when the page can start its programs now (with shared memory or without);
  // false once it has said, through `say`, why it cannot and what to do; never when it
  // reloads itself.
  async function readyToRun(say) {
    asked = true;
    // Opened as a file, a browser that loads the page's modules may run the programs too,
    // without shared memory (no service worker, no isolation there).
    if (root.location.protocol === 'file:') return true;
    const container = root.navigator.serviceWorker;
    if (container) {
      // A newer version installed at an earlier visit: taken now, before anything is typed,
      // so that the page and the programs it loads are of one version.
      const known = await container.getRegistration().catch(() => undefined);
      const newer = known?.waiting;
      if (newer && container.controller && !reloadedByUs) {
        const taken = await new Promise((resolve) => {
          container.addEventListener('controllerchange', () => resolve(true), { once: true });
          newer.addEventListener('statechange', () => {
            if (newer.state === 'redundant') resolve(false); // a newer one still came first
          });
          newer.postMessage('nuova versione');
        });
        if (taken && reloadOnce()) return never;
      }
    }
    // Not awaited when the server isolates the page: the programs start at once.
    const registered = container?.register('sw.js');
    if (root.crossOriginIsolated) {
      registered?.catch(() => {}); // the page works; it just will not work with no network
      return true;
    }
    // Browsers give service workers to secure addresses alone (https, localhost).
    const registration = await registered?.catch(() => undefined);
    if (!registration) return true;
    if (!(await activated(registration))) {
      say(INCOMPLETE);
      return false;
    }
    if (reloadOnce()) return never;
    return true; // reloaded once already, and the browser still does not isolate the page
  }

  // Whether the service worker comes to answer the site's requests: false when it fails to
  // install (its cache could not take every file of the site).
  function activated(registration) {
    return new Promise((resolve) => {
      const check = () => {
        if (registration.active) return resolve(true);
        const worker = registration.installing ?? registration.waiting;
        if (!worker) return resolve(false);
        worker.addEventListener('statechange', () => {
          if (worker.state === 'redundant') resolve(false);
          else check();
        }, { once: true });
      };
      check();
    });
  }

  root.readyToRun = readyToRun;

  // Where the page's modules cannot load (a file, in most browsers), this script is the only
  // one to speak; they run before the document's end, so by then they have asked.
  if (root.location.protocol === 'file:') {
    root.addEventListener('DOMContentLoaded', () => {
      const status = root.document.getElementById('stato');
      if (status && !asked) status.textContent = AS_FILE;
    });
  }
})(globalThis);
