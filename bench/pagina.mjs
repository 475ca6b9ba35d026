#!/usr/bin/env node
// The page against node, side by side: whole dialogues of urna with long tables, typed into
// the page in headless Chromium (a key pressed at each key wait as soon as it comes) and piped
// through the same WebAssembly build under node (web/run.mjs, output to /dev/null); then the
// page again with Chromium's CPU throttling at 4x, as a phone's slower processor. While the
// program prints, a digit and its erasure are typed every tenth of a second: the page's
// longest task and the slowest of those keys' echoes are printed too.
// Usage, from the repository, after web/build.sh:
//   node bench/pagina.mjs [--volte 3] [--rallentato 4] [CASE ...]
// (SITE, CHROMIUM as for the page tests in web/test/browser.mjs)
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import {
  FRAME, pageAddress, programWaits, recordEnds, skip, startBrowser, STATES,
} from '../web/test/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repository = path.join(here, '..');

// name: [choice, N, n, square roots of 1..N instead of 1..N], as in bench/confronto.py
const CASES = {
  'Bernoulli/N256n3radici': [2, 256, 3, true],
  'Blocco/N28n10radici': [3, 28, 10, true],
};

// A value as a typed word of at most nine characters.
function word(x) {
  if (x === Math.trunc(x)) return String(x);
  const whole = String(Math.trunc(x)).length;
  return x.toFixed(8 - whole);
}

function values(N, roots) {
  return Array.from({ length: N }, (_, i) => word(roots ? Math.sqrt(i + 1) : i + 1));
}

function median(list) {
  const sorted = [...list].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The dialogue piped: the population, n, the choice, then the end.
function underNode([choice, N, n, roots]) {
  const input = ['1', String(N), ...values(N, roots), String(n), String(choice), '5'].join('\n') + '\n';
  const start = performance.now();
  const run = spawnSync(process.execPath, [path.join(repository, 'web', 'run.mjs'), 'urna'], {
    input, stdio: ['pipe', fs.openSync('/dev/null', 'w'), 'inherit'],
  });
  if (run.status !== 0) throw new Error(`web/run.mjs ended with ${run.status}`);
  return (performance.now() - start) / 1000;
}

// Installed in the page from outside, before its scripts: the longest task, and each key's
// time from its event to its echo parsed by the terminal (the echo is text, the program's
// output bytes), listed in `window.echoes`.
function watch() {
  window.longest = 0;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.longest = Math.max(window.longest, entry.duration);
  }).observe({ type: 'longtask' });
  window.echoes = [];
  let typedAt;
  document.addEventListener('keydown', (event) => (typedAt = event.timeStamp), true);
  addEventListener('DOMContentLoaded', () => {
    const write = window.Terminal.prototype.write;
    window.Terminal.prototype.write = function (data, done) {
      if (typeof data !== 'string' || typedAt === undefined) return write.call(this, data, done);
      const at = typedAt;
      typedAt = undefined;
      return write.call(this, data, () => {
        window.echoes.push(performance.now() - at);
        done?.();
      });
    };
  });
}

// The dialogue in the page, from the first word typed to the program's end, typed by the
// keyboard (a word inserted whole, as a paste is, then Enter). Words go in when the page says
// the program waits for them; a key wait gets Enter at once.
async function inPage(site, [choice, N, n, roots], slowdown) {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.addInitScript(recordEnds);
  await context.addInitScript(watch);
  const page = await context.newPage();
  if (slowdown > 1) {
    const session = await context.newCDPSession(page);
    await session.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  }
  await page.goto(pageAddress(site.address, { programma: 'urna' }));
  await programWaits(page);
  await page.click(FRAME);
  const words = ['1', [String(N), ...values(N, roots), String(n)].join(' '), String(choice), '5'];
  // The page's state and whether the program has ended, a round trip apart (a millisecond or so).
  const now = () => page.evaluate((frame) => ({
    state: document.querySelector(frame).dataset.stato, ended: window.ends.length > 0,
  }), FRAME);
  const echoesNow = () => page.evaluate(() => window.echoes.splice(0));
  const start = performance.now();
  const echoes = [];
  let next = 0;
  let typed = start;
  let word = start;
  let pairs = false; // whether the echoes of the page's list are those of pairs
  for (let seen = await now(); !seen.ended; seen = await now()) {
    if (seen.state === STATES.key || seen.state === STATES.word) {
      if (seen.state === STATES.key) {
        await page.keyboard.press('Enter');
      } else if (next < words.length) {
        await page.keyboard.insertText(words[next++]);
        await page.keyboard.press('Enter');
      }
      word = performance.now();
      const listed = await echoesNow();
      if (pairs) echoes.push(...listed);
      pairs = false;
    } else if (seen.state === STATES.running && next > 1 && performance.now() - Math.max(typed, word + 500) > 100) {
      // Typed while the tables are printed; the line is empty again after the pair. Only
      // these echoes count, well after the echoes of a word typed at a prompt.
      const listed = await echoesNow();
      if (pairs) echoes.push(...listed);
      pairs = true;
      await page.keyboard.press('1');
      await page.keyboard.press('Backspace');
      typed = performance.now();
    }
  }
  const seconds = (performance.now() - start) / 1000;
  if (pairs) echoes.push(...await echoesNow());
  const longest = await page.evaluate(() => window.longest);
  await context.close();
  return { seconds, longest, echoes: echoes.length, slowest: Math.max(0, ...echoes) };
}

async function main() {
  const args = process.argv.slice(2);
  let runs = 3;
  let slowdown = 4;
  const chosen = [];
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--volte') runs = Number(args[++i]);
    else if (args[i] === '--rallentato') slowdown = Number(args[++i]);
    else chosen.push(args[i]);
  }
  if (skip) {
    console.log(`skipped: ${skip}`);
    return;
  }
  const site = await startBrowser();
  try {
    console.log(`median of ${runs} runs; Chromium throttled ${slowdown}x in the last column`);
    console.log(`${'case'.padEnd(26)}${'node'.padStart(10)}${'Chromium'.padStart(12)}${'ratio'.padStart(8)}` +
      `${`${slowdown}x`.padStart(12)}${'ratio'.padStart(8)}   longest task, slowest echo (ms): 1x; ${slowdown}x`);
    for (const name of chosen.length > 0 ? chosen : Object.keys(CASES)) {
      const node = [];
      const page = [];
      let [longest, slowest] = [0, 0];
      for (let i = 0; i < runs; ++i) {
        node.push(underNode(CASES[name]));
        const run = await inPage(site, CASES[name], 1);
        page.push(run.seconds);
        longest = Math.max(longest, run.longest);
        slowest = Math.max(slowest, run.slowest);
      }
      const slow = await inPage(site, CASES[name], slowdown);
      const [n, p] = [median(node), median(page)];
      console.log(`${name.padEnd(26)}${n.toFixed(2).padStart(8)} s${p.toFixed(2).padStart(10)} s` +
        `${(p / n).toFixed(1).padStart(7)}x${slow.seconds.toFixed(2).padStart(10)} s` +
        `${(slow.seconds / n).toFixed(1).padStart(7)}x   ${Math.round(longest)}, ${Math.round(slowest)}; ` +
        `${Math.round(slow.longest)}, ${Math.round(slow.slowest)}`);
    }
  } finally {
    await site.close();
  }
}

await main();
