// The static site on any web space, in headless Chromium: served with no isolation headers,
// the page isolates itself through its service worker after at most one reload; after one
// visit it starts and works with no network; a newer version replaces the old one at the next
// visit; every reload starts the program; it can be installed as an app; where nothing isolates
// it, the programs run without shared memory; where nothing can run, it says what to do;
// and the ready archive, unpacked and served as it is, works the same. Each check ends with a whole dialogue of each program.
// Usage: node --test web/test/site.mjs   (SITE: the built page, default build-web/site;
// ARCHIVE: the zip, default the one in build-web; CHROMIUM as for e2e.mjs)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import {
  converse, exits, inState, launchBrowser, pageAddress, programWaits, recordEnds, serving, skip, STATES,
} from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const build = path.join(here, '..', '..', 'build-web');
const site = path.resolve(process.env.SITE ?? path.join(build, 'site'));
const archive = process.env.ARCHIVE ? path.resolve(process.env.ARCHIVE) :
  fs.readdirSync(build).filter((name) => /^urna-scelta-.*-web\.zip$/.test(name))
    .map((name) => path.join(build, name))[0];

// A name that is not localhost but leads there: a plain http address of a school's server.
const PLAIN_HOST = 'scuola.example';

let browser;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'urna-scelta-site-'));

before(async () => {
  if (!skip) browser = await launchBrowser([`--host-resolver-rules=MAP ${PLAIN_HOST} 127.0.0.1`]);
});

after(async () => {
  await browser?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// Serves `root` as a plain web space does: no isolation headers.
const plainServer = (root) => serving(root, { isolated: false });

// Until the program waits at its menu, through the reload the page may do.
async function startsThrough(page) {
  for (;;) {
    try {
      await programWaits(page);
      return;
    } catch (error) {
      // The page reloaded itself under the wait.
      if (!/context was destroyed|navigat/i.test(error.message)) throw error;
    }
  }
}

// Opens the page at `address` and waits until its program waits at its menu, isolated (or,
// with `isolated: false`, not); how many times the page loaded.
async function open(context, address, { isolated = true } = {}) {
  await context.addInitScript(recordEnds);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  let loads = 0;
  page.on('load', () => ++loads);
  await page.goto(pageAddress(address));
  await startsThrough(page);
  assert.equal(await page.evaluate(() => window.crossOriginIsolated), isolated);
  return { page, errors, loads };
}

// A whole dialogue of urna, then of scelta, each to its end.
async function bothPrograms(page, errors) {
  await page.click('#terminale');
  await converse(page, [
    ['scelta:', '1'], ['N:', '3'], ['n1:', '1 2 3'], ['la dimensione dei campioni', '2'],
    ['La varianza è 0.666667', { key: 'Space' }], ['scelta:', '3'],
    ['Xm3= 2.5 F1= 1', { key: 'Space' }], ['Xm3= 2.5 F1= 1', { key: 'Space' }],
    ['scelta:', '5'], ['ARRIVEDERCI E GRAZIE !!!', { key: 'Enter' }],
  ]);
  await page.check('input[value="scelta"]');
  await programWaits(page);
  await page.click('#terminale');
  await converse(page, [
    ['scelta:', '1'], ['N:', '2'], ['p(1):', '0.5 0.5'], ['quante alternative', '2'],
    ['Evento 1 : Alternativa 1 =', '10 15 20 15'],
    ['Alternativa 2 Media= 15 Scarto= 0', { key: 'Enter' }],
    ['scelta:', '2'], ['livello massimo di rischio', '1'],
    ['Per il terzo criterio di scelta : Alternativa 2', { key: 'Enter' }],
    ['scelta:', '4'], ['Grazie e Arrivederci', { key: 'Enter' }],
  ]);
  assert.deepEqual(await exits(page, 2), [
    { program: 'urna', status: 0, reason: null },
    { program: 'scelta', status: 0, reason: null },
  ]);
  assert.deepEqual(errors, []);
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

// The first visit of a plain web space: one reload at most, then both programs.
async function firstVisit(root) {
  const server = await plainServer(root);
  const context = await browser.newContext();
  try {
    const { page, errors, loads } = await open(context, server.address);
    assert.ok(loads <= 2, `the page loaded ${loads} times`);
    await bothPrograms(page, errors);
    return { server, context, page };
  } catch (error) {
    await context.close();
    await server.close();
    throw error;
  }
}

test('no isolation headers: the page isolates itself after at most one reload, installable', { skip }, async () => {
  const { server, context, page } = await firstVisit(site);
  try {
    // Its manifest read without a fault, and nothing keeps the app from being installed but
    // the test's own private window.
    const devtools = await context.newCDPSession(page);
    assert.deepEqual((await devtools.send('Page.getAppManifest')).errors, []);
    const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.map((error) => error.errorId).filter((id) => id !== 'in-incognito'), []);
  } finally {
    await context.close();
    await server.close();
  }
});

test('every reload of the page starts the program, isolated', { skip }, async () => {
  const { server, context, page } = await firstVisit(site);
  try {
    for (let reload = 1; reload <= 2; ++reload) {
      await page.reload();
      await startsThrough(page);
      assert.equal(await page.evaluate(() => window.crossOriginIsolated), true, `reload ${reload}`);
    }
  } finally {
    await context.close();
    await server.close();
  }
});

test('after one visit the page starts and works with no network', { skip }, async () => {
  const { server, context, page } = await firstVisit(site);
  await page.close();
  await server.close();
  await context.setOffline(true);
  try {
    const again = await open(context, server.address);
    await bothPrograms(again.page, again.errors);
  } finally {
    await context.close();
  }
});

test('a newer version replaces the old cache at the next visit', { skip }, async () => {
  const copy = path.join(work, 'newer');
  fs.cpSync(site, copy, { recursive: true });
  const { server, context, page } = await firstVisit(copy);
  try {
    const [old] = await cacheNames(page);
    await page.close();
    // Published anew: the service worker names another digest.
    const worker = path.join(copy, 'sw.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const DIGEST = '[^']*'/, "const DIGEST = 'nuova'"));
    // The visit with network finds it and installs it beside the version in use...
    const seen = await open(context, server.address);
    await seen.page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      while (!registration.waiting) await new Promise((resolve) => setTimeout(resolve, 20));
    });
    assert.deepEqual((await cacheNames(seen.page)).sort(), [old, old.replace(/ \S+ (\S+)$/, ' nuova $1')].sort());
    await seen.page.close();
    // ...and the next one takes it, the old cache gone.
    const next = await open(context, server.address);
    assert.deepEqual(await cacheNames(next.page), [old.replace(/ \S+ (\S+)$/, ' nuova $1')]);
    await bothPrograms(next.page, next.errors);
  } finally {
    await context.close();
    await server.close();
  }
});

test('where nothing isolates the page, both programs run without shared memory, said once', { skip }, async () => {
  const server = await plainServer(site);
  try {
    for (const { name, address, options = {} } of [
      { name: 'plain http', address: `http://${PLAIN_HOST}:${server.port}/` },
      { name: 'refused', address: server.address, options: { serviceWorkers: 'block' } },
    ]) {
      const context = await browser.newContext(options);
      try {
        const { page, errors, loads } = await open(context, address, { isolated: false });
        assert.equal(loads, 1, name);
        assert.match(await page.textContent('#stato'), /^urna in esecuzione \(senza memoria condivisa: /, name);
        await bothPrograms(page, errors);
        assert.equal(await page.textContent('#stato'), 'scelta terminato: Ricomincia lo riavvia', name);
      } finally {
        await context.close();
      }
    }
  } finally {
    await server.close();
  }
});

test('where nothing can run, the page says what to do', { skip }, async () => {
  const incomplete = path.join(work, 'incomplete');
  fs.cpSync(site, incomplete, { recursive: true });
  fs.rmSync(path.join(incomplete, 'scelta.wasm'));
  const partial = await plainServer(incomplete);
  try {
    for (const { name, address, options = {}, said } of [
      { name: 'a file', address: pathToFileURL(path.join(site, 'index.html')).href, said: 'Aperta come file' },
      { name: 'a file missing', address: partial.address, said: 'non è stato pubblicato per intero' },
    ]) {
      const context = await browser.newContext(options);
      await context.addInitScript(recordEnds);
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(address);
      await page.waitForFunction(() => document.getElementById('stato').textContent.includes('localhost'));
      const status = await page.textContent('#stato');
      assert.ok(status.includes(said) && status.includes('https://') && status.includes('Windows'),
        `${name}: ${status}`);
      // No program started (as a file, the page's modules do not even load).
      assert.equal(await page.evaluate(() => window.ends.length), 0);
      assert.equal(await page.locator(inState(STATES.word, STATES.key)).count(), 0);
      assert.deepEqual(errors, [], name);
      await context.close();
    }
  } finally {
    await partial.close();
  }
});

const noArchive = skip || (archive && fs.existsSync(archive) ? false
  : 'no archive in build-web: cmake --build build-web --target zip makes it');

test('the archive, unpacked and served as it is, works the same', { skip: noArchive }, async () => {
  const unpacked = path.join(work, 'archive');
  fs.mkdirSync(unpacked);
  execFileSync('cmake', ['-E', 'tar', 'xf', archive], { cwd: unpacked });
  const [top] = fs.readdirSync(unpacked);
  const { server, context } = await firstVisit(path.join(unpacked, top));
  await context.close();
  await server.close();
});

// web/site-files.txt: each file's group, path and origin.
const siteFiles = fs.readFileSync(path.join(here, '..', 'site-files.txt'), 'utf8').split('\n')
  .map((line) => /^([a-z]+) +(\S+) +(\S+)$/.exec(line)).filter(Boolean)
  .map(([, group, file, from]) => ({ group, file, from }));
const listed = (group, from = /./) =>
  siteFiles.filter((entry) => entry.group === group && from.test(entry.from)).map((entry) => entry.file);

// Every file the page asks a server for while both programs run, with isolation headers or
// without; its service worker kept out, so that each request reaches the server.
async function askedFor({ isolated }) {
  const server = await serving(site, { isolated });
  const asked = new Set();
  server.server.on('request', (request) => {
    const file = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).slice(1);
    asked.add(file === '' ? 'index.html' : file);
  });
  const context = await browser.newContext({ serviceWorkers: 'block' });
  try {
    const { page, errors } = await open(context, server.address, { isolated });
    // The manifest and its icons too, as a browser reads them to install the page.
    const devtools = await context.newCDPSession(page);
    await devtools.send('Page.getAppManifest');
    await devtools.send('Page.getInstallabilityErrors');
    await bothPrograms(page, errors);
    return asked;
  } finally {
    await context.close();
    await server.close();
  }
}

test('the page asks for the files web/site-files.txt lists, each in its group, and for no other', { skip }, async () => {
  const firstVisit = new Set([...listed('visit'), ...listed('worker')]);
  const isolated = await askedFor({ isolated: true });
  const unisolated = await askedFor({ isolated: false });
  const outside = (asked) => [...asked].filter((file) => !firstVisit.has(file)).sort();
  assert.deepEqual(outside(isolated), [], 'asked for by the isolated page, not kept at the first visit');
  assert.deepEqual(outside(unisolated), listed('read', /^asyncify\//).sort(),
    'asked for by the page without shared memory besides the first visit');
  // The page's own files and the programs, each asked for (the icons, the licences and the
  // guide are the browser's and the user's to open).
  const unused = listed('visit', /^(web|programs)\//).filter((file) => !isolated.has(file) && !unisolated.has(file));
  assert.deepEqual(unused, [], 'listed for the first visit, never asked for');
});

test('the server, the service worker, _headers and .htaccess send the isolation headers as written', { skip }, async () => {
  const written = fs.readFileSync(path.join(here, '..', 'isolation-headers.txt'), 'utf8').split('\n')
    .filter((line) => line && !line.startsWith('#')).map((line) => line.split(': '));
  const found = (file, pattern) =>
    [...fs.readFileSync(path.join(site, file), 'utf8').matchAll(pattern)].map(([, name, value]) => [name, value]);
  assert.deepEqual(found('_headers', /^ {2}([\w-]+): (.*)$/gm), written);
  assert.deepEqual(found('.htaccess', /^ {2}Header always set ([\w-]+) "(.*)"$/gm), written);
  const sent = (headers) => written.map(([name]) => [name, headers.get(name)]);
  // web/serve.mjs, and the service worker answering a page of a plain web space.
  const isolating = await serving(site);
  try {
    const response = await fetch(isolating.address);
    assert.deepEqual(sent(response.headers), written, 'web/serve.mjs');
  } finally {
    await isolating.close();
  }
  const server = await plainServer(site);
  const context = await browser.newContext();
  try {
    const { page } = await open(context, server.address);
    const answered = new Headers(await page.evaluate(async () => [...(await fetch('index.html')).headers]));
    assert.deepEqual(sent(answered), written, 'the service worker');
  } finally {
    await context.close();
    await server.close();
  }
});
