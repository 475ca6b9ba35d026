// What the page's tests in headless Chromium share: the browser (the system's, driven by
// playwright-core), and typing a dialogue into the page in step with the program, by
// `pagina.waiting()`, never by a time.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import { chromium } from 'playwright-core';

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
export const skip = executablePath ? false : 'no chromium on PATH (set CHROMIUM to a browser)';

export function launchBrowser(args = []) {
  return chromium.launch({
    executablePath,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', ...args],
  });
}

export const screen = (page) => page.evaluate(() => window.pagina.screen());
export const text = (page) => page.evaluate(() => window.pagina.text());

// Until the program waits, its first prompt drawn.
export async function programWaits(page) {
  await page.waitForFunction(() => window.pagina && window.pagina.waiting(), null, { timeout: 20000 });
}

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

// A dialogue: [what the screen shows, what is typed]; `{ key }` types one key at a key wait.
export async function converse(page, steps) {
  for (const [shown, typed] of steps) {
    if (typeof typed === 'string') {
      await until(page, shown);
      await page.keyboard.type(typed);
      await page.keyboard.press('Enter');
    } else {
      await until(page, shown, { key: true });
      await page.keyboard.press(typed.key);
    }
  }
}

// Each program's end as the page saw it, once there are `count`.
export async function exits(page, count = 1) {
  await page.waitForFunction((n) => window.pagina.exits.length >= n, count, { timeout: 20000 });
  return page.evaluate(() => window.pagina.exits);
}
