// What the page tests share: the built site served on localhost, the system's Chromium driven
// by playwright-core, and typing a dialogue in step with the program by the state its page
// shows on the terminal's frame (`data-stato`), never by a time.
// SITE: the built page (default build-web/site); CHROMIUM: the browser (default from PATH);
// SCREENSHOTS: where screenshots go (default build-web/screenshots).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import assert from 'node:assert/strict';

import { chromium } from 'playwright-core';

import { staticServer } from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repository = path.join(here, '..', '..');
// Where the tests' screenshots go: the build tree, unless SCREENSHOTS names a folder (docs/
// when the README's pictures of the page are taken again).
export const screenshots = path.resolve(process.env.SCREENSHOTS ?? path.join(repository, 'build-web', 'screenshots'));
fs.mkdirSync(screenshots, { recursive: true });
const site = path.resolve(process.env.SITE ?? path.join(repository, 'build-web', 'site'));

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const file = path.join(folder, name);
      if (fs.existsSync(file)) return file;
    }
  }
  return null;
}

const executablePath = findChromium();
// For a test's `skip`: why the page tests cannot run here, or false.
export const skip = executablePath ? false : 'no chromium on PATH (set CHROMIUM to a browser)';

// The browser alone, with any further command-line switches. With its back/forward cache, as
// a user's browser has it (Playwright turns it off by default).
export function launchBrowser(args = []) {
  return chromium.launch({
    executablePath,
    ignoreDefaultArgs: ['--disable-back-forward-cache'],
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', ...args],
  });
}

// The site's server and the browser: { address, root (the site's folder), browser, close() }.
export async function startBrowser() {
  const server = spawn(process.execPath, [path.join(repository, 'web', 'serve.mjs'), site, '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const address = await new Promise((resolve, reject) => {
    server.stdout.on('data', (data) => {
      const found = /http:\/\/localhost:\d+\//.exec(String(data));
      if (found) resolve(found[0]);
    });
    server.on('exit', () => reject(new Error('the server did not start')));
  });
  const browser = await launchBrowser();
  return {
    address,
    root: site,
    browser,
    async close() {
      await browser.close();
      server.kill();
    },
  };
}

// Serves `root` in this process, with the isolation headers or as a plain web space does, on a
// port of its own. close() takes it off the network altogether.
export async function serving(root, { isolated = true } = {}) {
  const server = staticServer(root, { isolated });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const port = server.address().port;
  return {
    server,
    port,
    address: `http://localhost:${port}/`,
    close: () => {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

// The page's address with `parameters` in its query.
export function pageAddress(address, parameters = {}) {
  const url = new URL(address);
  for (const [name, value] of Object.entries(parameters)) url.searchParams.set(name, value);
  return url.href;
}

// The terminal's frame and the states it shows (`data-stato`): the program computing, waiting
// for a word, waiting for a key, ended.
export const FRAME = '#terminale';
export const STATES = { running: 'calcolo', word: 'parola', key: 'tasto', ended: 'finito' };
export const inState = (...states) => states.map((state) => `${FRAME}[data-stato="${state}"]`).join(', ');

// The test's own record of each program's end, installed in the page from outside (an init
// script, or evaluated before Ricomincia): what its worker said as it exited, or that the page
// had to stop it. { program, status, reason } in `window.ends`.
export function recordEnds() {
  if (window.ends) return;
  window.ends = [];
  const Original = window.Worker;
  window.Worker = class extends Original {
    constructor(...args) {
      super(...args);
      this.end = null;
      this.program = null;
      const ended = (status, reason) => {
        if (this.end) return;
        this.end = { program: this.program, status, reason };
        window.ends.push(this.end);
      };
      this.addEventListener('message', ({ data }) => {
        if (data?.type === 'exit') ended(data.status, data.reason ?? null);
      });
      this.addEventListener('error', (event) => ended(-1, event.message));
      this.ended = ended;
    }

    postMessage(message, ...rest) {
      if (message?.program) this.program = message.program;
      return super.postMessage(message, ...rest);
    }

    terminate() {
      this.ended(null, 'fermato');
      return super.terminate();
    }
  };
}

// Opens the page on `program` in `context` and waits for its first question.
export async function openProgram(context, address, program) {
  await context.addInitScript(recordEnds);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(pageAddress(address, { programma: program }));
  await programWaits(page);
  return { page, errors };
}

// Until the program waits, its first question drawn.
export async function programWaits(page, timeout = 20000) {
  await page.waitForSelector(inState(STATES.word, STATES.key), { state: 'attached', timeout });
}

// The terminal's rows as the page draws them.
export const screen = (page) => page.evaluate(() =>
  [...document.querySelectorAll('#terminale .xterm-rows > div')].map((row) => row.textContent.trimEnd()).join('\n'));

// Every line the terminal holds, scrolled off ones included: what Salva testo saves, without
// the note on a dialogue longer than the scrollback. Typing goes back to the terminal.
export async function text(page) {
  const [saved] = await Promise.all([page.waitForEvent('download'), page.click('#salva-testo')]);
  await page.focus('#terminale textarea');
  const written = fs.readFileSync(await saved.path(), 'utf8');
  return written.replace(/^\(Il dialogo era più lungo[^\n]*\n/, '').replace(/\n$/, '');
}

// The terminal as a screen reader reads it, the screen-reader switch on: its rows in view,
// the first one's place among all the lines the terminal holds, and their count. The switch
// is then left as it was (its tree over the terminal takes the touches meant for it).
export async function readerView(page) {
  const toggle = () => page.evaluate(() => document.getElementById('lettore').click()); // the page stays put
  const wasOn = await page.isChecked('#lettore');
  if (!wasOn) await toggle();
  await page.waitForSelector('.xterm-accessibility-tree [aria-setsize]', { state: 'attached' });
  const view = await page.evaluate(() => {
    const rows = [...document.querySelectorAll('.xterm-accessibility-tree [aria-posinset]')];
    return {
      lines: rows.map((row) => (/^\s$/.test(row.textContent) ? '' : row.textContent)), // a blank row: one space
      top: Number(rows[0].getAttribute('aria-posinset')) - 1,
      length: Number(rows[0].getAttribute('aria-setsize')),
    };
  });
  if (!wasOn) {
    await toggle();
    await page.waitForSelector('.xterm-accessibility-tree', { state: 'detached' });
  }
  return view;
}

// Waits until the program waits for a word (or, with `key`, for a single key) with everything
// typed read and everything written drawn, and checks that the screen then shows `shown`.
export async function until(page, shown, { key = false, timeout = 20000 } = {}) {
  await page.waitForSelector(inState(key ? STATES.key : STATES.word), { state: 'attached', timeout });
  // The terminal draws its rows at the next frame.
  const drawn = await page.waitForFunction((shown) =>
    [...document.querySelectorAll('#terminale .xterm-rows > div')].some((row) => row.textContent.includes(shown)),
  shown, { timeout }).then(() => true, () => false);
  const now = await screen(page);
  assert.ok(drawn && now.includes(shown), `waiting for ${key ? 'a key' : 'a word'} at "${shown}", the screen:\n${now}`);
}

// A dialogue: [what the screen shows, what is typed]; `{ key }` presses that key at a key wait.
// By the keyboard, unless `line(text)` and `key(name)` type another way (the keypad).
export async function converse(page, steps, {
  line = async (typed) => {
    await page.keyboard.type(typed);
    await page.keyboard.press('Enter');
  },
  key = (name) => page.keyboard.press(name),
} = {}) {
  for (const [shown, typed] of steps) {
    if (typeof typed === 'string') {
      await until(page, shown);
      await line(typed);
    } else {
      await until(page, shown, { key: true });
      await key(typed.key);
    }
  }
}

// Each program's end as the test's record saw it, once there are `count`.
export async function exits(page, count = 1) {
  await page.waitForFunction((n) => window.ends.length >= n, count, { timeout: 20000 });
  return page.evaluate(() => window.ends);
}

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Has urna compute the results the fixture files hold (what `urna --esporta` wrote for the
// population 1 2 3 4 with n = 2 and choices 2 and 3), every key wait answered, and waits for
// the results view to show both runs.
export async function feedResults(page) {
  await converse(page, [['scelta:', '1'], ['N:', '4 1 2 3 4 2']]);
  for (const choice of ['2', '3']) {
    await answerKeys(page);
    await converse(page, [['scelta:', choice]]);
  }
  await answerKeys(page);
  await until(page, 'scelta:');
  await page.waitForSelector('#risultati[data-pronto] [data-campionamento="senza-ripetizione"]', { state: 'attached' });
}

// Presses Enter at every key wait until the program waits for a word.
export async function answerKeys(page) {
  for (;;) {
    await page.waitForSelector(inState(STATES.word, STATES.key), { state: 'attached', timeout: 0 });
    if (await page.getAttribute(FRAME, 'data-stato') === STATES.word) return;
    await page.keyboard.press('Enter');
  }
}

// A CSV file's rows as the programs write them: byte-order mark, CRLF, `;`.
export function csvRows(bytes) {
  assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf], 'a byte-order mark');
  const text = bytes.subarray(3).toString('utf8');
  assert.ok(text.endsWith('\r\n') && !/[^\r]\n/.test(text), 'CRLF line ends');
  return text.slice(0, -2).split('\r\n').map((line) => line.split(';'));
}

// The rows of a table in the document, header cells included (not a long table's spacers).
export const tableRows = (locator) => locator.evaluate((table) =>
  [...table.querySelectorAll('tr:not(.spazio)')].map((row) => [...row.cells].map((cell) => cell.textContent)));
