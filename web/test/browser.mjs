// What the page tests share: the built site served on localhost, the system's Chromium driven
// by playwright-core, and typing a dialogue in step with the program by its own state,
// `pagina.waiting()`, never by a time.
// SITE: the built page (default build-web/site); CHROMIUM: the browser (default from PATH);
// SCREENSHOTS: where screenshots go (default build-web/screenshots).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import assert from 'node:assert/strict';

import { chromium } from 'playwright-core';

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

// The site's server and the browser: { address, browser, close() }.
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
    browser,
    async close() {
      await browser.close();
      server.kill();
    },
  };
}

// The page's address with the test parameter that makes it show its state to the tests
// (`window.pagina`), and any other parameters.
export function probed(address, parameters = {}) {
  const url = new URL(address);
  for (const [name, value] of Object.entries(parameters)) url.searchParams.set(name, value);
  url.searchParams.set('prova', '');
  return url.href;
}

// Opens the page on `program` in `context` and waits for its first question.
export async function openProgram(context, address, program) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(probed(address, { programma: program }));
  await programWaits(page);
  return { page, errors };
}

// Until the program waits, its first question drawn.
export async function programWaits(page) {
  await page.waitForFunction(() => window.pagina && window.pagina.waiting(), null, { timeout: 20000 });
}

export const screen = (page) => page.evaluate(() => window.pagina.screen());
export const text = (page) => page.evaluate(() => window.pagina.text());

// Waits until the program waits for a word (or, with `key`, for a single key) with everything
// typed read and everything written drawn, and checks that the screen then shows `shown`.
export async function until(page, shown, { key = false, timeout = 20000 } = {}) {
  await page.waitForFunction(
    (key) => window.pagina.waiting() && window.pagina.keyWaiting() === key,
    key,
    { timeout, polling: 20 },
  );
  const now = await screen(page);
  assert.ok(now.includes(shown), `waiting for ${key ? 'a key' : 'a word'} at "${shown}", the screen:\n${now}`);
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

// Each program's end as the page saw it, once there are `count`.
export async function exits(page, count = 1) {
  await page.waitForFunction((n) => window.pagina.exits.length >= n, count, { timeout: 20000 });
  return page.evaluate(() => window.pagina.exits);
}

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Hands the files of a folder to the results view as the program's worker hands them, and waits
// for the view to show them. The fixture files are what `urna --esporta` wrote for the
// population 1 2 3 4 with n = 2 and choices 2 and 3.
export async function feedResults(page, folder = path.join(here, 'fixtures', 'urna')) {
  const files = fs.readdirSync(folder).map((name) => [name, [...fs.readFileSync(path.join(folder, name))]]);
  await page.evaluate((files) => {
    for (const [name, bytes] of files) {
      window.pagina.results.receive({ type: 'results', name, blob: new Blob([new Uint8Array(bytes)]) });
    }
    window.pagina.results.receive({ type: 'resultsDone' });
  }, files);
  await page.waitForSelector('#risultati[data-pronto]', { state: 'attached' });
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
