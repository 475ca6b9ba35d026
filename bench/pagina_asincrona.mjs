#!/usr/bin/env node
// Benchmark, not a test: how much longer urna's long dialogues take in the page without shared
// memory (the programs built with Asyncify, messages instead of shared memory) than in the
// isolated page, in headless Chromium, side by side in one run. Each case is typed in at the
// menu, a key pressed at each key wait, and timed from its choice to the menu again.
// Usage: node bench/pagina_asincrona.mjs [runs]   (SITE, CHROMIUM as for the page tests)
import path from 'node:path';

import { staticServer } from '../web/serve.mjs';
import {
  FRAME, inState, launchBrowser, pageAddress, programWaits, repository, STATES,
} from '../web/test/browser.mjs';

const site = path.resolve(process.env.SITE ?? path.join(repository, 'build-web', 'site'));
const runs = Number(process.argv[2] ?? 1);

// Irregular values (square roots), so that almost every mean is a row of its own.
const roots = (count) => Array.from({ length: count }, (_, i) => Math.sqrt(i + 1).toFixed(7).slice(0, 9));
const cases = [
  { name: 'Bernoulli N=256 n=3', values: 256, size: 3, choice: '2' },
  { name: 'block N=28 n=10', values: 28, size: 10, choice: '3' },
];

async function serve(isolated) {
  const server = staticServer(site, { isolated });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, address: `http://localhost:${server.address().port}/` };
}

// By the keyboard: a word inserted whole, as a paste is, and Enter for a line's end.
async function typeIn(page, data) {
  const line = data.endsWith('\r');
  const text = line ? data.slice(0, -1) : data;
  if (text) await page.keyboard.insertText(text);
  if (line) await page.keyboard.press('Enter');
}
// Until the page says the program waits for a word or a key; which one.
async function waits(page) {
  await page.waitForSelector(inState(STATES.word, STATES.key), { state: 'attached', timeout: 0 });
  return page.getAttribute(FRAME, 'data-stato');
}

// Seconds from the case's choice to the menu again.
async function timeCase(page, { values, size, choice }) {
  await typeIn(page, '1\r');
  for (const answer of [String(values), roots(values).join(' '), String(size)]) {
    await waits(page);
    await typeIn(page, `${answer}\r`);
  }
  await waits(page);
  await typeIn(page, ' '); // the variance's key wait
  await waits(page);
  const started = performance.now();
  await typeIn(page, `${choice}\r`);
  while (await waits(page) === STATES.key) await typeIn(page, ' ');
  return (performance.now() - started) / 1000;
}

const isolated = await serve(true);
const plain = await serve(false);
const browser = await launchBrowser();
const modes = [
  { name: 'isolated', address: isolated.address, options: {} },
  { name: 'without shared memory', address: plain.address, options: { serviceWorkers: 'block' } },
];
try {
  for (const long of cases) {
    const seconds = {};
    for (const mode of modes) {
      seconds[mode.name] = [];
      for (let run = 0; run < runs; ++run) {
        const context = await browser.newContext(mode.options);
        const page = await context.newPage();
        await page.goto(pageAddress(mode.address, { programma: 'urna' }));
        await programWaits(page);
        await page.click(FRAME);
        seconds[mode.name].push(await timeCase(page, long));
        await context.close();
      }
    }
    const best = Object.fromEntries(Object.entries(seconds).map(([name, all]) => [name, Math.min(...all)]));
    const ratio = best['without shared memory'] / best.isolated;
    console.log(`${long.name}: isolated ${best.isolated.toFixed(2)} s, without shared memory ` +
      `${best['without shared memory'].toFixed(2)} s (${ratio.toFixed(2)}x), best of ${runs}`);
  }
} finally {
  await browser.close();
  isolated.server.close();
  plain.server.close();
}
