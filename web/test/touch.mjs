// The page on phones and tablets, with touch emulation in headless Chromium: whole dialogues
// of both programs typed only by tapping the keypad, the graph opened and closed by a tap,
// the 80 columns inside the screen in portrait, in landscape and after a rotation, and the
// status line at a key wait. Also the echo of keypad keys while the program works (printed,
// not judged). The phone's screenshot goes to the build tree
// (SCREENSHOTS=docs takes the README's picture again).
// Usage: node --test web/test/touch.mjs   (SITE, CHROMIUM: as in browser.mjs)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';

import { devices } from 'playwright-core';

import {
  answerKeys, converse, exits, FRAME, median, openProgram, readerView, repository, screen, screenshots, skip,
  startBrowser, STATES, text, until,
} from './browser.mjs';

// The terminal's font size as the page draws its rows, an expression for the page.
const FONT_SIZE = 'parseFloat(getComputedStyle(document.querySelector("#terminale .xterm-rows")).fontSize)';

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
      // The columns drawn: the screen's width in cells, a cell's width read off a row's text.
      columns: Math.round(columns.width / cell()),
      left: columns.left,
      right: columns.right,
      font: parseFloat(getComputedStyle(document.querySelector('#terminale .xterm-rows')).fontSize),
    };
    function cell() {
      const row = [...document.querySelectorAll('#terminale .xterm-rows > div')].find((r) => r.textContent.trim());
      const range = document.createRange();
      range.selectNodeContents(row);
      return range.getBoundingClientRect().width / row.textContent.length;
    }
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
      await page.screenshot({ path: path.join(screenshots, screenshot) });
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
    await page.waitForFunction(`${FONT_SIZE} !== ${before.font}`);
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
    // The echo is text, the program's output bytes.
    const write = window.Terminal.prototype.write;
    window.Terminal.prototype.write = function (data, done) {
      const at = window.tappedAt;
      if (typeof data !== 'string' || at === undefined) return write.call(this, data, done);
      window.tappedAt = undefined;
      return write.call(this, data, () => {
        window.echoes.push(performance.now() - at);
        done?.();
      });
    };
  });
  const over = () => page.evaluate(({ frame, key, word }) => {
    const state = document.querySelector(frame).dataset.stato;
    return state === key || (state === word && document.querySelector(`${frame} .xterm-rows`).textContent.includes('scelta:'));
  }, { frame: FRAME, key: STATES.key, word: STATES.word });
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

// A finger on the screen, by the browser's own touch input (CDP), so that the page sees the
// touch events and the browser's own scrolling would follow them as on a phone.
async function finger(page) {
  const session = await page.context().newCDPSession(page);
  const send = (type, points) => session.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return {
    // From (x, y) by dy pixels in `steps` moves `pause` milliseconds apart; `hold`
    // milliseconds still before lifting (no glide after a finger that rested).
    async swipe(x, y, dy, { steps = 10, pause = 16, hold = 0 } = {}) {
      await send('touchStart', [{ x, y }]);
      for (let i = 1; i <= steps; ++i) {
        await page.waitForTimeout(pause);
        await send('touchMove', [{ x, y: y + (dy * i) / steps }]);
      }
      if (hold > 0) await page.waitForTimeout(hold);
      await send('touchEnd', []);
    },
  };
}

// The terminal's lines in view, as its screen reader's view gives them (the switch turned on):
// the first one's place and text, and the place of the view at the bottom.
async function viewport(page) {
  const view = await readerView(page);
  const shown = await page.evaluate(() => {
    const screen = document.querySelector('#terminale .xterm-screen').getBoundingClientRect();
    return { page: window.scrollY, height: screen.height, x: screen.left + screen.width / 2,
      y: screen.top + screen.height / 2 };
  });
  return { top: view.top, base: view.length - view.lines.length, page: shown.page,
    row: shown.height / view.lines.length, x: shown.x, y: shown.y, first: view.lines[0] };
}

// urna with tables of a few thousand lines in its scrollback (the means of samples of 3 from
// the square roots of 1 to 20 are nearly all distinct), back at its menu.
const roots = Array.from({ length: 20 }, (_, i) => Math.sqrt(i + 1).toFixed(7).slice(0, 9));
async function longTable(page) {
  await converse(page, [
    ['scelta:', '1'],
    ['N:', `20 ${roots.join(' ')} 3`],
    ['La varianza', { key: 'Enter' }],
    ['scelta:', '2'],
  ]);
  await answerKeys(page);
  await until(page, 'scelta:');
}

// Until a glide is over: the terminal's lines still for a tenth of a second.
async function settled(page) {
  for (let top = -1; ;) {
    const now = (await viewport(page)).top;
    if (now === top) return;
    top = now;
    await page.waitForTimeout(100);
  }
}

test('a swipe scrolls the terminal\'s lines, not the page, and glides on', { skip }, async () => {
  const { page, errors, context } = await openTouch('Pixel 7', 'urna');
  await longTable(page);
  const lines = (await text(page)).split('\n');
  const start = await viewport(page);
  assert.equal(start.top, start.base, 'at the bottom to begin with');
  assert.ok(start.base > 2000, `a long scrollback: ${start.base} lines`);
  const touch = await finger(page);
  // Slowly down by 200 pixels, resting before lifting: as many rows, and no more.
  await touch.swipe(start.x, start.y - 100, 200, { steps: 20, hold: 200 });
  await page.waitForTimeout(300);
  const slow = await viewport(page);
  const rows = 200 / start.row;
  assert.ok(Math.abs(start.top - slow.top - rows) <= 1.5, `moved ${start.top - slow.top} rows for ${rows}`);
  assert.equal(slow.page, start.page, 'the page did not move');
  assert.equal(slow.first, lines[slow.top], 'the first line in view is the line scrolled to');
  assert.equal((await screen(page)).split('\n')[0], slow.first.trimEnd(), 'and it is drawn');
  // A flick: the lines go on after the finger has left.
  await touch.swipe(start.x, start.y - 100, 200, { steps: 5, pause: 10 });
  // Where the lines were as the finger left: the rows drawn then, found among all the lines.
  const drawn = (await screen(page)).split('\n');
  const lifted = lines.findIndex((_, i) => drawn.every((row, j) => (lines[i + j] ?? '').trimEnd() === row));
  await settled(page);
  const glided = await viewport(page);
  assert.ok(lifted >= 0 && glided.top < lifted - 5, `glided on from line ${lifted} to ${glided.top}`);
  assert.equal(glided.page, start.page, 'the page did not move');
  // And a swipe up brings later lines back.
  await touch.swipe(start.x, start.y + 100, -200, { steps: 20, hold: 200 });
  await page.waitForTimeout(300);
  assert.ok((await viewport(page)).top > glided.top);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the scrollbar is wide enough for a finger and follows it', { skip }, async () => {
  const { page, context } = await openTouch('Pixel 7', 'urna');
  await longTable(page);
  const where = () => page.evaluate(() => {
    const box = document.querySelector('#terminale .scrollbar.vertical .slider').getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2, width: box.width };
  });
  const slider = await where();
  assert.ok(slider.width >= 24, `the slider is ${slider.width} px wide`);
  const before = await viewport(page);
  await (await finger(page)).swipe(slider.x, slider.y, -120, { steps: 12, hold: 100 });
  const after = await viewport(page);
  assert.ok(after.top < before.top - 100, `dragged from line ${before.top} to ${after.top}`);
  assert.equal(after.page, before.page, 'the page did not move');
  // Dragged all the way up: the first line in view is the first the terminal holds.
  // Again, once the scrollbar has had time to fade where a pointer would have to bring it out.
  await page.waitForTimeout(1500);
  const moved = await where();
  await (await finger(page)).swipe(moved.x, moved.y, -moved.y, { steps: 20, hold: 100 });
  const top = await viewport(page);
  assert.equal(top.top, 0, 'dragged to the top');
  assert.equal(top.first, (await text(page)).split('\n')[0]);
  await context.close();
});

// Where the terminal and the keypad are on the screen.
const places = (page) => page.evaluate(() => {
  const box = (selector) => {
    const { left, top, right, bottom } = document.querySelector(selector).getBoundingClientRect();
    return { left, top, right, bottom };
  };
  return { terminal: box('#terminale .xterm-screen'), keypad: box('#tastierino'),
    status: box('#stato'), height: window.innerHeight, width: window.innerWidth };
});

const narrow = { ...devices['Pixel 7'], viewport: { width: 360, height: 740 } };

for (const [name, device] of [['360 px', narrow], ['Pixel 7', devices['Pixel 7']]]) {
  test(`${name}: the keypad and the terminal stay put through a key wait, the keys' labels inside them`, { skip }, async () => {
    const context = await site.browser.newContext(device);
    const { page } = await openProgram(context, site.address, 'urna');
    await until(page, 'scelta:');
    const asked = await places(page);
    await converseByTaps(page, [['scelta:', '1'], ['N:', '4 1 2 3 4 3']]);
    await until(page, 'La varianza', { key: true });
    await page.waitForFunction(() => document.getElementById('stato').textContent === 'premi un tasto per continuare');
    const waiting = await places(page);
    await page.tap('[data-tasto]');
    await until(page, 'scelta:');
    const after = await places(page);
    assert.deepEqual(waiting, asked, 'at the key wait');
    assert.deepEqual(after, asked, 'after the key');
    // The status line says the whole of it on one line.
    const status = await page.evaluate(() => {
      const line = document.getElementById('stato');
      return { scroll: line.scrollWidth, client: line.clientWidth };
    });
    assert.ok(status.scroll <= status.client, `the status line's text fits it: ${JSON.stringify(status)}`);
    const cramped = await page.evaluate(() => {
      const found = [];
      for (const button of document.querySelectorAll('#tastierino button')) {
        if (button.offsetParent === null) continue;
        const range = document.createRange();
        range.selectNodeContents(button);
        const text = range.getBoundingClientRect();
        const key = button.getBoundingClientRect();
        const margin = Math.min(text.left - key.left, key.right - text.right, text.top - key.top, key.bottom - text.bottom);
        if (margin < 3 || button.scrollWidth > button.clientWidth) found.push(`${button.textContent.trim()}: ${margin.toFixed(1)}`);
      }
      return found;
    });
    assert.deepEqual(cramped, [], 'labels within 3 px of their keys\' edges');
    await context.close();
  });
}

test('landscape: the terminal and the keypad in the screen together; after turning, the last line in view', { skip }, async () => {
  const { page, context } = await openTouch('Pixel 7', 'urna');
  await longTable(page);
  const inSight = async (where) => {
    const shown = await places(page);
    for (const part of ['terminal', 'keypad']) {
      const box = shown[part];
      assert.ok(box.top >= 0 && box.left >= 0 && box.bottom <= shown.height + 0.5 && box.right <= shown.width + 0.5,
        `${where}: the ${part} in the screen ${JSON.stringify(shown)}`);
    }
    const last = await viewport(page);
    assert.equal(last.top, last.base, `${where}: the terminal shows its last lines`);
  };
  await inSight('portrait');
  for (const where of ['landscape', 'portrait again', 'landscape again']) {
    const before = await layout(page);
    const size = page.viewportSize();
    await page.setViewportSize({ width: size.height, height: size.width });
    await page.waitForFunction(`${FONT_SIZE} !== ${before.font}`);
    await page.waitForTimeout(100); // the resize handled
    await inSight(where);
  }
  await page.screenshot({ path: path.join(repository, 'build-web', 'phone-landscape.png') });
  await context.close();
});
