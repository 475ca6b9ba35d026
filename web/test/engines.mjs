// The page's dialogue checks in the three engines Debian ships: Chromium (playwright-core),
// Firefox ESR (puppeteer-core over WebDriver BiDi) and WebKitGTK (WebKitWebDriver driving its
// MiniBrowser, as shipped: without shared memory). On a plain static host each one runs
// isolated or without shared memory (as with the site's own headers), a whole dialogue of each
// program, urna's graph, two reloads, the page with no network after one visit, and the page
// opened as a file; then the seed dialogues of the fuzz
// corpus give the same bytes in every engine as in the isolated page of Chromium, with shared
// memory or without (Chromium with isolation withheld, WebKitGTK). The page is typed into by
// each engine's own keyboard input, in step with the state its terminal's frame shows
// (`data-stato`), never by a time.
// Usage: node --test web/test/engines.mjs   (SITE as for e2e.mjs; CHROMIUM, FIREFOX,
// WEBKIT_DRIVER, MINIBROWSER: the browsers, default those Debian installs)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import puppeteer from 'puppeteer-core';

import { launchBrowser, recordEnds, repository, serving, skip as noChromium } from './browser.mjs';

const site = path.resolve(process.env.SITE ?? path.join(repository, 'build-web', 'site'));
const corpus = path.join(repository, 'tests', 'fuzz', 'corpus');

function onPath(...names) {
  for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of names) {
      const file = path.join(folder, name);
      if (fs.existsSync(file)) return file;
    }
  }
  return null;
}

const firefox = process.env.FIREFOX ?? onPath('firefox-esr', 'firefox');
const webkitDriver = process.env.WEBKIT_DRIVER ?? onPath('WebKitWebDriver');
const miniBrowser = process.env.MINIBROWSER ?? ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib']
  .flatMap((lib) => ['webkit2gtk-4.1', 'webkitgtk-6.0', 'webkit2gtk-4.0'].map((api) => path.join(lib, api, 'MiniBrowser')))
  .find((file) => fs.existsSync(file));
const display = process.env.DISPLAY || onPath('Xvfb');

const skips = {
  chromium: noChromium,
  firefox: firefox ? false : 'no firefox-esr on PATH (set FIREFOX to a browser)',
  webkit: !webkitDriver ? 'no WebKitWebDriver on PATH (webkit2gtk-driver)'
    : !miniBrowser ? 'no MiniBrowser of WebKitGTK found (set MINIBROWSER)'
      : !display ? 'no display and no Xvfb for the MiniBrowser' : false,
};

const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// A free port of this machine, for a driver that must be told one.
function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Text to type as pieces: characters, and Enter ('\r') and Ctrl+D ('\x04') as keys.
const KEYS = new Set(['\r', '\x04']);
function pieces(text) {
  const found = [];
  for (const c of text) {
    if (KEYS.has(c) || found.length === 0 || KEYS.has(found.at(-1))) found.push(c);
    else found[found.length - 1] += c;
  }
  return found;
}

// What the checks need of a browser: go to an address, reload, evaluate an expression in the
// page (its value, as JSON gives it back), and type with the keyboard where the focus is.
// `controlD` presses Control+D in the page's own library's way.
function pageDriver(browser, page, controlD) {
  return {
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    run: (expression) => page.evaluate(expression),
    async type(text) {
      for (const piece of pieces(text)) {
        if (piece === '\r') await page.keyboard.press('Enter');
        else if (piece === '\x04') await controlD(page.keyboard);
        else await page.keyboard.type(piece);
      }
    },
    close: () => browser.close(),
  };
}

async function chromiumDriver(options = {}) {
  const browser = await launchBrowser();
  const page = await (await browser.newContext(options)).newPage();
  return pageDriver(browser, page, (keyboard) => keyboard.press('Control+d'));
}

async function firefoxDriver() {
  const browser = await puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', executablePath: firefox, headless: true,
  });
  const page = await browser.newPage();
  return pageDriver(browser, page, async (keyboard) => {
    await keyboard.down('Control');
    await keyboard.press('d');
    await keyboard.up('Control');
  });
}

// WebDriver's keys: Enter, Control, and the one that lets the modifiers go.
const WEBDRIVER_KEYS = { '\r': '\uE007', '\x04': '\uE009d\uE000' };

// WebKitGTK's driver speaks classic WebDriver over HTTP; its MiniBrowser needs a display,
// Xvfb's when there is none.
async function webkitDriverSession() {
  const children = [];
  let screen = process.env.DISPLAY;
  if (!screen) {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    children.push(xvfb);
    screen = `:${String(await new Promise((resolve) => xvfb.stdio[3].once('data', resolve))).trim()}`;
  }
  const port = await freePort();
  children.push(spawn(webkitDriver, [`--port=${port}`], {
    stdio: 'ignore', env: { ...process.env, DISPLAY: screen },
  }));
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, where, body) => {
    const response = await fetch(base + where, {
      method, headers: { 'Content-Type': 'application/json' }, body: body && JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${where}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  };
  for (let tries = 0; ; ++tries) {
    try {
      await call('GET', '/status');
      break;
    } catch (error) {
      if (tries > 100) throw error;
      await pause(50);
    }
  }
  const { sessionId } = await call('POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] } } },
  });
  const session = `/session/${sessionId}`;
  return {
    goto: (url) => call('POST', `${session}/url`, { url }),
    reload: () => call('POST', `${session}/refresh`, {}),
    run: (expression) => call('POST', `${session}/execute/sync`, { script: `return (${expression});`, args: [] }),
    // To the element that has the focus, as a keyboard types.
    async type(text) {
      const focused = Object.values(await call('GET', `${session}/element/active`))[0];
      const keys = pieces(text).map((piece) => WEBDRIVER_KEYS[piece] ?? piece).join('');
      await call('POST', `${session}/element/${focused}/value`, { text: keys });
    },
    async close() {
      await call('DELETE', session).catch(() => {});
      for (const child of children.reverse()) child.kill();
    },
  };
}

const drivers = { chromium: chromiumDriver, firefox: firefoxDriver, webkit: webkitDriverSession };

// Serves the site as a plain web space does (no isolation headers), or as its own server does.
const serve = ({ isolated = false } = {}) => serving(site, { isolated });

const address = (base, program) => `${base}?programma=${program}`;

// The value of `expression` once it is true, through the page's own reloads.
async function until(driver, expression, what, timeout = 30000) {
  const deadline = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      last = await driver.run(expression);
      if (last) return last;
    } catch (error) {
      last = error.message; // the page is loading
    }
    if (Date.now() > deadline) throw new Error(`waited ${timeout} ms for ${what}; last: ${last}`);
    await pause(20);
  }
}

// The state the terminal's frame shows, the terminal's rows as drawn, and the ends the test's
// record has seen.
const STATE = `(() => ({
  state: document.getElementById('terminale')?.dataset.stato,
  screen: [...document.querySelectorAll('#terminale .xterm-rows > div')].map((row) => row.textContent).join('\\n'),
  ends: (window.ends || []).length,
}))()`;
const WAITS = '["parola", "tasto"].includes(now.state)';
const when = (condition) => `(() => { const now = ${STATE}; return (${condition}) && now; })()`;
const started = (driver) => until(driver, when(WAITS), 'the program to start');

// The test's own records, installed from outside: each program's end (browser.mjs) and every
// byte the terminal is given to draw; then the program is started again, so that none is missed.
function recordWrites() {
  if (window.written) return;
  window.written = [];
  const write = window.Terminal.prototype.write;
  window.Terminal.prototype.write = function (data, done) {
    if (typeof data !== 'string') {
      let bytes = '';
      for (const byte of data) bytes += String.fromCharCode(byte);
      window.written.push(bytes);
    }
    return write.call(this, data, done);
  };
}
async function startRecorded(driver) {
  await started(driver);
  await driver.run(`((${recordEnds})(), (${recordWrites})(), document.getElementById('ricomincia').click(), true)`);
  await started(driver);
}

// A dialogue, as in the page tests: [what the screen shows, what is typed]; `{ key }` types
// that key at a key wait.
async function converse(driver, steps) {
  for (const [shown, typed] of steps) {
    const key = typeof typed !== 'string';
    await until(driver, when(`now.state === ${JSON.stringify(key ? 'tasto' : 'parola')} && now.screen.includes(${JSON.stringify(shown)})`),
      `a ${key ? 'key' : 'word'} wait at "${shown}"`);
    await driver.type(key ? typed.key : `${typed}\r`);
  }
}

const exits = (driver, count) =>
  until(driver, `window.ends.length >= ${count} && window.ends`, `${count} ends`);

// The mode the page runs in: isolated with shared memory, or without it.
const mode = (driver) => driver.run('typeof SharedArrayBuffer === "function" && crossOriginIsolated');

// A whole dialogue of urna with its graph, then of scelta.
async function bothPrograms(driver) {
  await converse(driver, [
    ['scelta:', '1'], ['N:', '3'], ['n1:', '1 2 3'], ['la dimensione dei campioni', '2'],
    ['La varianza è 0.666667', { key: ' ' }], ['scelta:', '3'],
    ['Xm3= 2.5 F1= 1', { key: ' ' }], ['Xm3= 2.5 F1= 1', { key: ' ' }], ['scelta:', '4'],
  ]);
  await until(driver, '!document.getElementById("schermo-grafico").hidden', 'the graph');
  // One green point for each row of the means table, on black, with white axes.
  const graph = await driver.run(`(() => {
    const canvas = document.getElementById('grafico');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let green = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] === 0 && data[i + 1] === 0xaa && data[i + 2] === 0) ++green;
    const at = (x, y) => Array.from(data.subarray((y * canvas.width + x) * 4, (y * canvas.width + x) * 4 + 3)).join();
    return { width: canvas.width, height: canvas.height, green, axis: at(20, 200), background: at(400, 300),
      rows: (window.written.join('').match(/Xm\\d+= /g) || []).length };
  })()`);
  assert.deepEqual(graph, { width: 640, height: 480, green: 3, axis: '255,255,255', background: '0,0,0', rows: 3 });
  await converse(driver, [['scelta:', { key: ' ' }]]);
  await until(driver, 'document.getElementById("schermo-grafico").hidden', 'the graph to close');
  await converse(driver, [['scelta:', '5'], ['ARRIVEDERCI E GRAZIE !!!', { key: '\r' }]]);
  await driver.run('document.querySelector(\'input[value="scelta"]\').click()');
  await converse(driver, [
    ['scelta:', '1'], ['N:', '2'], ['p(1):', '0.5 0.5'], ['quante alternative', '2'],
    ['Evento 1 : Alternativa 1 =', '10 15 20 15'],
    ['Alternativa 2 Media= 15 Scarto= 0', { key: '\r' }],
    ['scelta:', '2'], ['livello massimo di rischio', '1'],
    ['Per il terzo criterio di scelta : Alternativa 2', { key: '\r' }],
    ['scelta:', '4'], ['Grazie e Arrivederci', { key: '\r' }],
  ]);
  assert.deepEqual(await exits(driver, 2), [
    { program: 'urna', status: 0, reason: null },
    { program: 'scelta', status: 0, reason: null },
  ]);
}

// Chromium and Firefox isolate the page; WebKitGTK as shipped gives it no shared memory.
const isolates = { chromium: true, firefox: true, webkit: false };
// Opened as a file: Firefox loads the page's modules and runs the programs, the others do not.
const runsAsFile = { chromium: false, firefox: true, webkit: false };

for (const engine of Object.keys(drivers)) {
  test(`${engine}: with headers and on a plain host, both programs, the graph, reloads, no network after one visit, a file`,
    { skip: skips[engine] }, async () => {
      const headers = await serve({ isolated: true });
      const server = await serve();
      const driver = await drivers[engine]();
      try {
        await driver.goto(address(headers.address, 'urna'));
        await started(driver);
        assert.equal(await mode(driver), isolates[engine], 'with shared memory, served with headers');
        await headers.close();

        await driver.goto(address(server.address, 'urna'));
        await started(driver);
        assert.equal(await mode(driver), isolates[engine], 'with shared memory');
        const status = await driver.run('document.getElementById("stato").textContent');
        assert.equal(status.includes('senza memoria condivisa'), !isolates[engine], status);
        // Without shared memory, scelta's programs are kept too although it has not run yet.
        if (!isolates[engine]) await until(driver, 'caches.match("asincrono/scelta.wasm").then(Boolean)', 'scelta kept');
        await startRecorded(driver);
        await bothPrograms(driver);
        for (let reload = 1; reload <= 2; ++reload) {
          await driver.reload();
          await started(driver);
          assert.equal(await mode(driver), isolates[engine], `with shared memory after reload ${reload}`);
        }
        await server.close();
        await driver.goto(address(server.address, 'urna'));
        await startRecorded(driver);
        await converse(driver, [['scelta:', '5'], ['ARRIVEDERCI E GRAZIE !!!', { key: '\r' }]]);
        await driver.run('document.querySelector(\'input[value="scelta"]\').click()');
        await converse(driver, [['scelta:', '4'], ['Grazie e Arrivederci', { key: '\r' }]]);
        assert.equal((await exits(driver, 2)).length, 2);

        await driver.goto(pathToFileURL(path.join(site, 'index.html')).href);
        if (runsAsFile[engine]) {
          await startRecorded(driver);
          assert.equal(await mode(driver), false, 'with shared memory, as a file');
          await converse(driver, [['scelta:', '5'], ['ARRIVEDERCI E GRAZIE !!!', { key: '\r' }]]);
          assert.equal((await exits(driver, 1)).length, 1);
        } else {
          await until(driver, 'document.getElementById("stato").textContent.startsWith("Aperta come file")',
            'the page to say it cannot run as a file');
        }
      } finally {
        await driver.close();
        await server.close();
        await headers.close();
      }
    });
}

// Every seed dialogue of the fuzz corpus: { program, name, lines }.
const seeds = ['urna', 'scelta'].flatMap((program) =>
  fs.readdirSync(path.join(corpus, program)).sort().map((name) => {
    const lines = fs.readFileSync(path.join(corpus, program, name), 'latin1').split('\n');
    if (lines.at(-1) === '') lines.pop();
    return { program, name, lines };
  }));

// The bytes the program writes to the terminal for one seed dialogue, typed a line at each word
// wait, a space at each key wait, and the end of input once the lines are over; with the end
// it came to.
async function seedRun(driver, base, { program, lines }) {
  await driver.goto(address(base, program));
  await startRecorded(driver);
  let next = 0;
  for (;;) {
    const now = await until(driver, when(`${WAITS} || now.ends > 0`), 'a wait or the end');
    if (now.ends > 0) break;
    if (now.state === 'tasto') await driver.type(' ');
    else if (next < lines.length) await driver.type(`${lines[next++]}\r`);
    else await driver.type('\x04');
  }
  return driver.run('({ bytes: window.written.join(""), end: window.ends[0] })');
}

test('the seed dialogues give the isolated page\'s bytes in every engine, with shared memory or without',
  { skip: noChromium }, async () => {
    const isolated = await serve({ isolated: true });
    const plain = await serve();
    const reference = await chromiumDriver();
    const expected = [];
    try {
      for (const seed of seeds) expected.push(await seedRun(reference, isolated.address, seed));
    } finally {
      await reference.close();
    }
    assert.ok(expected.every(({ end }) => end.status === 0), 'every seed dialogue ends well');
    const total = expected.reduce((sum, { bytes }) => sum + bytes.length, 0);
    console.log(`${seeds.length} seed dialogues, ${total} bytes of output in the isolated page`);
    const others = [
      { name: 'chromium without isolation', start: () => chromiumDriver({ serviceWorkers: 'block' }), shared: false },
      { name: 'firefox', start: firefoxDriver, shared: true, skip: skips.firefox },
      { name: 'webkit', start: webkitDriverSession, shared: false, skip: skips.webkit },
    ];
    try {
      for (const other of others) {
        if (other.skip) {
          console.log(`${other.name}: skipped, ${other.skip}`);
          continue;
        }
        const driver = await other.start();
        try {
          for (const [i, seed] of seeds.entries()) {
            const got = await seedRun(driver, plain.address, seed);
            if (i === 0) assert.equal(await mode(driver), other.shared, `${other.name}: with shared memory`);
            assert.deepEqual(got, expected[i], `${other.name}: ${seed.program}/${seed.name}`);
          }
        } finally {
          await driver.close();
        }
      }
    } finally {
      await isolated.close();
      await plain.close();
    }
  });
