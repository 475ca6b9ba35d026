// The page on phones and tablets, with touch emulation in headless Chromium: whole dialogues
// of both programs typed only by tapping the keypad, the graph opened and closed by a tap,
// the 80 columns inside the screen in portrait, in landscape and after a rotation, and the
// status line at a key wait. Also the echo of keypad keys while the program works (printed,
// not judged). The phone's screenshot goes to docs/browser-phone.png.
// Usage: node --test web/test/touch.mjs   (SITE, CHROMIUM: as in browser.mjs)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';

import { devices } from 'playwright-core';

import {
  converse, docs, exits, median, openProgram, screen, skip, startBrowser, text, until,
} from './browser.mjs';

let site;
before(async () => {
  if (!skip) site = await startBrowser();
});
after(async () => site?.close());

const screens = [
  { name: 'phone in portrait', device: 'Pixel 7', screenshot: 'browser-phone.png' },
  { name: 'phone in landscape', device: 'Pixel 7 landscape' },
  { name: 'tablet', device: 'Galaxy Tab S4' },
];

async function openTouch(device, program) {
  const context = await site.browser.newContext({ ...devices[device] });
  const opened = await openProgram(context, site.address, program);
  return { ...opened, context };
}

// The keypad's key for one character typed.
const NAMED = { '\x7f': 'cancella', '\r': 'invio' };
async function tap(page, typed) {
  for (const c of typed) await page.tap(`#tastierino [data-key="${NAMED[c] ?? c}"]`);
}

// A dialogue typed on the keypad: [what the screen shows, what is typed]; `{ key: true }`
// taps Tasto at a key wait.
function converseByTaps(page, steps) {
  return converse(page, steps, {
    line: (typed) => tap(page, `${typed}\r`),
    key: () => page.tap('#tastierino [data-tasto]'),
  });
}

// Where the page and the terminal's columns lie against the viewport.
function layout(page) {
  return page.evaluate(() => {
    const columns = document.querySelector('#terminale .xterm-screen').getBoundingClientRect();
    return {
      viewport: window.innerWidth,
      document: document.documentElement.scrollWidth,
      columns: window.pagina.terminal.cols,
      left: columns.left,
      right: columns.right,
      font: window.pagina.terminal.options.fontSize,
    };
  });
}

async function assertFits(page, where) {
  const shown = await layout(page);
  assert.ok(shown.document <= shown.viewport, `${where}: the page is no wider than the screen ${JSON.stringify(shown)}`);
  assert.equal(shown.columns, 80);
  assert.ok(shown.left >= 0 && shown.right <= shown.viewport, `${where}: all 80 columns on the screen ${JSON.stringify(shown)}`);
  return shown;
}

// The graph lies inside the window and fills most of its width or its height.
async function assertGraphFills(page) {
  const shown = await page.evaluate(() => {
    const box = document.getElementById('grafico').getBoundingClientRect();
    return { left: box.left, top: box.top, right: box.right, bottom: box.bottom,
      width: window.innerWidth, height: window.innerHeight };
  });
  const inside = shown.left >= 0 && shown.top >= 0 && shown.right <= shown.width + 0.5 &&
    shown.bottom <= shown.height + 0.5;
  const filled = Math.max((shown.right - shown.left) / shown.width, (shown.bottom - shown.top) / shown.height);
  assert.ok(inside && filled >= 0.75, `the graph on the screen: ${JSON.stringify(shown)}`);
}

for (const { name, device, screenshot } of screens) {
  test(`${name}: urna typed on the keypad, the graph opened and closed by a tap`, { skip }, async () => {
    const { page, errors, context } = await openTouch(device, 'urna');
    await assertFits(page, 'at the start');
    await converseByTaps(page, [
      ['scelta:', '1'],
      ['N:', '5\x7f4'], // corrected with ⌫ before Invio
      ['n1:', '1 2 3 4'], // four words on one line answer four prompts
      ['la dimensione dei campioni', '3'],
    ]);
    // A key wait: the status line and the Tasto key say so; after the key, no longer.
    await until(page, 'La varianza è 1.25', { key: true });
    await page.waitForFunction(() => document.getElementById('stato').textContent === 'premi un tasto per continuare');
    assert.equal(await page.getAttribute('[data-tasto]', 'class'), 'largo atteso');
    await page.tap('[data-tasto]');
    await until(page, 'scelta:');
    await page.waitForFunction(() => document.getElementById('stato').textContent === 'urna in esecuzione');
    assert.equal(await page.getAttribute('[data-tasto]', 'class'), 'largo');
    await converseByTaps(page, [['scelta:', '2']]);
    if (screenshot) {
      await until(page, 'Premi un pulsante', { key: true });
      await page.screenshot({ path: path.join(docs, screenshot) });
    }
    await converseByTaps(page, [
      ['Premi un pulsante', { key: true }],
      ['Tabella variaze', { key: true }],
      ['Tabella variaze', { key: true }],
      ['scelta:', '4'],
    ]);
    await page.waitForSelector('#schermo-grafico:not([hidden])');
    await assertGraphFills(page);
    await page.tap('#grafico');
    await page.waitForSelector('#schermo-grafico', { state: 'hidden' });
    await assertFits(page, 'after the tables');
    assert.match(await text(page), /La media delle Medie è 2\.5\nLa varianza delle Medie è 0\.416667/);
    // Turned the other way: the terminal fits again, and so does the graph.
    const before = await layout(page);
    const size = page.viewportSize();
    await page.setViewportSize({ width: size.height, height: size.width });
    await page.waitForFunction((font) => window.pagina.terminal.options.fontSize !== font, before.font);
    await assertFits(page, 'turned');
    await converseByTaps(page, [['scelta:', '4']]);
    await page.waitForSelector('#schermo-grafico:not([hidden])');
    await assertGraphFills(page);
    await page.tap('#schermo-grafico');
    await page.waitForSelector('#schermo-grafico', { state: 'hidden' });
    await converseByTaps(page, [['scelta:', '5'], ['ARRIVEDERCI E GRAZIE !!!', { key: true }]]);
    assert.deepEqual(await exits(page), [{ program: 'urna', status: 0, reason: null }]);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test(`${name}: scelta typed on the keypad`, { skip }, async () => {
    const { page, errors, context } = await openTouch(device, 'scelta');
    await converseByTaps(page, [
      ['scelta:', '1'],
      ['N:', '2'],
      ['p(1):', '0.5 0.5'],
      ['quante alternative', '2'],
      ['Evento 1 : Alternativa 1 =', '10 15 20 15'],
      ['Alternativa 2 Media= 15 Scarto= 0', { key: true }],
      ['scelta:', '2'],
      ['livello massimo di rischio', '1'],
    ]);
    await until(page, 'terzo criterio', { key: true });
    const results = await screen(page);
    for (const criterio of ['primo', 'secondo', 'terzo']) {
      assert.match(results, new RegExp(`Per il ${criterio} criterio di scelta : Alternativa 2`));
    }
    await assertFits(page, 'with the results');
    await page.tap('[data-tasto]');
    await converseByTaps(page, [['scelta:', '4'], ['Grazie e Arrivederci', { key: true }]]);
    assert.deepEqual(await exits(page), [{ program: 'scelta', status: 0, reason: null }]);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('the phone keyboard field: its text reaches the line whole, on Enter', { skip }, async () => {
  const { page, context } = await openTouch('Pixel 7', 'urna');
  // The terminal opens no keyboard of the phone; the field opens one when asked for.
  assert.equal(await page.getAttribute('.xterm-helper-textarea', 'inputmode'), 'none');
  await until(page, 'scelta:');
  await page.tap('#apri-campo');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'campo');
  assert.equal(await page.getAttribute('#campo', 'inputmode'), 'decimal');
  await page.fill('#campo', '1');
  await page.keyboard.press('Enter');
  await until(page, 'N:');
  await page.fill('#campo', '4 1 2 3 4 3');
  await page.keyboard.press('Enter');
  await until(page, 'La varianza è 1.25', { key: true });
  // At a key wait Enter is the key; the text typed meanwhile stays for the next question.
  await page.fill('#campo', '2');
  await page.keyboard.press('Enter');
  await until(page, 'scelta:');
  assert.equal(await page.inputValue('#campo'), '2');
  await page.keyboard.press('Enter');
  await until(page, 'Premi un pulsante', { key: true });
  assert.equal(await page.inputValue('#campo'), '');
  await context.close();
});

// Keys tapped while urna enumerates 16,777,216 samples and prints their tables: each one's
// time from the tap to its echo drawn in the terminal. A figure, not a verdict: it follows
// the machine's speed.
test('keypad keys are echoed while the program works', { skip }, async () => {
  const { page, errors, context } = await openTouch('Pixel 7', 'urna');
  const roots = Array.from({ length: 16 }, (_, i) => Math.sqrt(i + 1).toFixed(7).slice(0, 9));
  await page.tap('#apri-campo');
  for (const [shown, typed] of [['scelta:', '1'], ['N:', `16 ${roots.join(' ')} 6`]]) {
    await until(page, shown);
    await page.fill('#campo', typed);
    await page.keyboard.press('Enter');
  }
  await until(page, 'La varianza', { key: true });
  await page.tap('[data-tasto]');
  await until(page, 'scelta:');
  await page.tap('#apri-campo'); // closed again: the keypad alone types
  await tap(page, '2\r');
  // Timed from here on: the keys typed while the choice runs.
  await page.evaluate(() => {
    window.echoes = [];
    document.addEventListener('touchstart', (event) => { window.tappedAt = event.timeStamp; }, true);
    const terminal = window.pagina.terminal;
    const write = terminal.write.bind(terminal);
    terminal.write = (data, done) => {
      const at = window.tappedAt;
      if (typeof data !== 'string' || at === undefined) return write(data, done);
      window.tappedAt = undefined;
      return write(data, () => {
        window.echoes.push(performance.now() - at);
        done?.();
      });
    };
  });
  const over = () => page.evaluate(() => window.pagina.keyWaiting() ||
    (window.pagina.waiting() && window.pagina.screen().includes('scelta:')));
  let keys = 0;
  do {
    // A digit and its erasure; a key that meets the key wait at the end answers it instead.
    await tap(page, '1\x7f');
    keys += 2;
  } while (!(await over()));
  const echoes = await page.evaluate(() => window.echoes);
  console.log(`keypad echo while urna works: ${JSON.stringify({ keys, echoed: echoes.length,
    medianMs: Math.round(median(echoes) ?? NaN), worstMs: Math.round(Math.max(...echoes)) })}`);
  assert.ok(echoes.length > 0, 'some tapped key was echoed');
  // Only far beyond any machine's noise is it a fault.
  assert.ok(median(echoes) < 2000, `median echo ${median(echoes)} ms`);
  await page.tap('#ricomincia');
  assert.deepEqual((await exits(page))[0], { program: 'urna', status: 0, reason: null });
  assert.deepEqual(errors, []);
  await context.close();
});
