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

import { probed, programWaits, skip, startBrowser } from '../web/test/browser.mjs';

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

// The dialogue in the page, from the first word typed to the program's end. Words go in
// when the program waits for them; a key wait gets Enter at once.
async function inPage(site, [choice, N, n, roots], slowdown) {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  if (slowdown > 1) {
    const session = await context.newCDPSession(page);
    await session.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  }
  await page.goto(probed(site.address, { programma: 'urna' }));
  await programWaits(page);
  const words = ['1', [String(N), ...values(N, roots), String(n)].join(' '), String(choice), '5'];
  const seconds = await page.evaluate(async (words) => {
    const probe = window.pagina;
    const start = performance.now();
    // Every state change is seen within a millisecond or so: a message task at most apart.
    const tick = () => new Promise((resolve) => setTimeout(resolve, 0));
    const typeIn = (text) => probe.terminal.input(text, true);
    let longest = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) longest = Math.max(longest, entry.duration);
    }).observe({ type: 'longtask' });
    const echoes = [];
    let next = 0;
    let typed = start;
    let word = start;
    let pairs = false; // whether the echoes listed by the probe are those of pairs
    while (probe.exits.length === 0) {
      if (probe.waiting()) {
        if (probe.keyWaiting()) typeIn('\r');
        else if (next < words.length) typeIn(`${words[next++]}\r`);
        word = performance.now();
        if (pairs) echoes.push(...probe.echoes);
        pairs = false;
      } else if (!probe.keyWaiting() && next > 1 && performance.now() - Math.max(typed, word + 500) > 100) {
        // Typed while the tables are printed; the line is empty again after the pair. Only
        // these echoes count, well after the echoes of a word typed at a prompt.
        if (pairs) echoes.push(...probe.echoes);
        probe.echoes.length = 0;
        pairs = true;
        typeIn('1\x7f');
        typed = performance.now();
      }
      await tick();
    }
    const seconds = (performance.now() - start) / 1000;
    if (pairs) echoes.push(...probe.echoes);
    return { seconds, longest, echoes: echoes.length, slowest: Math.max(0, ...echoes) };
  }, words);
  await context.close();
  return seconds;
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
