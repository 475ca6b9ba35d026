// The page in a real headless Chromium (the system's, driven by playwright-core): whole
// dialogues of both programs typed key by key, the terminal's text read back, urna's graph
// checked pixel by pixel on the canvas, the end of input when a program is closed, and a long
// choice during which the page must keep answering, and the state the terminal's frame shows
// for each of these moments. Every step waits for the page to say that the program waits
// (`data-stato`), never for a time. Screenshots go to the build tree
// (SCREENSHOTS=docs takes the README's pictures again).
// Usage: node --test web/test/e2e.mjs   (SITE: the built page, default build-web/site;
// CHROMIUM: the browser, default the chromium found on PATH)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';

import {
  answerKeys, converse, exits, FRAME, inState, median, openProgram, screen, screenshots, serving, skip, startBrowser, STATES,
  text, until,
} from './browser.mjs';

let site;

before(async () => {
  if (!skip) site = await startBrowser();
});

after(async () => {
  await site?.close();
});

async function openPage(program) {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 620 } });
  const { page, errors } = await openProgram(context, site.address, program);
  await page.click('#terminale');
  return { page, errors };
}

// Colour of canvas pixels, as 0xRRGGBB.
function pixelsAt(page, points) {
  return page.evaluate((points) => {
    const canvas = document.getElementById('grafico');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return points.map(([x, y]) => {
      const at = (y * canvas.width + x) * 4;
      return (data[at] << 16) | (data[at + 1] << 8) | data[at + 2];
    });
  }, points);
}

const GREEN = 0x00aa00;
const WHITE = 0xffffff;
const BLACK = 0x000000;

test('urna: a whole dialogue, its tables, and the graph on the canvas', { skip }, async () => {
  const { page, errors } = await openPage('urna');
  await converse(page, [
    ['scelta:', '1'],
    ['N:', '5\b4'], // corrected with Backspace before Enter
    ['n1:', '1 2 3 4'], // four words on one line answer four prompts
    ['la dimensione dei campioni', '3'],
    ['La varianza è 1.25', { key: 'Space' }],
    ['scelta:', '2'],
  ]);
  await until(page, 'Premi un pulsante', { key: true });
  await page.screenshot({ path: path.join(screenshots, 'browser.png') });
  const all = await text(page);
  assert.match(all, /La tua popolazione è formata da ---> \{ 1 ; 2 ; 3 ; 4 \}/);
  assert.match(all, /La media delle Medie è 2\.5\nLa varianza delle Medie è 0\.416667\nLa media delle Varianze è 0\.833333/);
  // The means table as the page shows it: the graph's points follow from it.
  const rows = [...all.matchAll(/Xm(\d+)= ([\d.]+) F1= (\d+)/g)].map((m) => [Number(m[2]), Number(m[3])]);
  assert.deepEqual(rows.map(([, f]) => f), [1, 3, 6, 10, 12, 12, 10, 6, 3, 1]);
  await page.keyboard.press('Space');
  // The variances, then the two key waits that end the choice.
  await converse(page, [['Tabella variaze', { key: 'Space' }], ['Tabella variaze', { key: 'Space' }]]);
  await page.setViewportSize({ width: 1300, height: 1000 }); // room for twice the picture
  await converse(page, [['scelta:', '4']]);
  await page.waitForSelector('#schermo-grafico:not([hidden])');
  // The left layout on 640 x 480: difx = (639 - 100) div rows, dify = (479 - 100) div rows.
  const difx = Math.trunc(539 / rows.length);
  const dify = Math.trunc(379 / rows.length);
  const points = rows.map(([x, f]) => [Math.trunc(20 + x * difx), Math.trunc(459 - f * dify)]);
  assert.deepEqual(points.slice(0, 3), [[73, 422], [90, 348], [108, 237]]);
  const axes = [[20, 0], [20, 200], [20, 479], [0, 459], [300, 459], [639, 459], [13, 7], [632, 452]];
  const background = [[100, 100], [400, 300], [21, 458]];
  const colours = await pixelsAt(page, [...points, ...axes, ...background]);
  assert.deepEqual(colours, [...points.map(() => GREEN), ...axes.map(() => WHITE),
    ...background.map(() => BLACK)]);
  // Every green pixel is one of the points.
  const green = await page.evaluate(() => {
    const canvas = document.getElementById('grafico');
    const data = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
    let count = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] === 0 && data[i + 1] === 0xaa && data[i + 2] === 0) ++count;
    }
    return count;
  });
  assert.equal(green, rows.length);
  // Shown by whole pixels, without smoothing.
  const shown = await page.evaluate(() => {
    const canvas = document.getElementById('grafico');
    return { rendering: getComputedStyle(canvas).imageRendering, width: canvas.clientWidth };
  });
  assert.equal(shown.rendering, 'pixelated');
  assert.equal(shown.width, 2 * 640);
  await page.screenshot({ path: path.join(screenshots, 'browser-graph.png') });

  // A modifier alone is no key press: the graph's key wait still waits, with nothing to read.
  await page.keyboard.press('Shift');
  assert.equal(await page.getAttribute(FRAME, 'data-stato'), STATES.key);
  assert.equal(await page.isVisible('#grafico'), true);
  await page.keyboard.press('x');
  await page.waitForSelector('#schermo-grafico', { state: 'hidden' });
  // Shown again, and ended by a click this time.
  await converse(page, [['scelta:', '4']]);
  await page.waitForSelector('#schermo-grafico:not([hidden])');
  await page.click('#grafico');
  await page.waitForSelector('#schermo-grafico', { state: 'hidden' });
  await converse(page, [['scelta:', '5'], ['ARRIVEDERCI E GRAZIE !!!', { key: 'Enter' }]]);
  assert.deepEqual(await exits(page), [{ program: 'urna', status: 0, reason: null }]);
  assert.deepEqual(errors, []);
  await page.close();
});

test('scelta: a whole dialogue and the three criteria', { skip }, async () => {
  const { page, errors } = await openPage('scelta');
  await converse(page, [
    ['scelta:', '1'],
    ['N:', '2'],
    ['p(1):', '0.5 0.5'],
    ['quante alternative', '2'],
    ['Evento 1 : Alternativa 1 =', '10 15 20 15'],
  ]);
  await until(page, 'Alternativa 2 Media= 15 Scarto= 0', { key: true });
  assert.match(await screen(page), /Alternativa 1 Media= 15 Scarto= 5/);
  await page.keyboard.press('Enter');
  await converse(page, [['scelta:', '2'], ['livello massimo di rischio', '1']]);
  await until(page, 'terzo criterio', { key: true });
  const results = await screen(page);
  for (const criterio of ['primo', 'secondo', 'terzo']) {
    assert.match(results, new RegExp(`Per il ${criterio} criterio di scelta : Alternativa 2`));
  }
  await page.keyboard.press('Enter');
  await converse(page, [['scelta:', '4'], ['Grazie e Arrivederci', { key: 'Enter' }]]);
  assert.deepEqual(await exits(page), [{ program: 'scelta', status: 0, reason: null }]);
  assert.deepEqual(errors, []);
  await page.close();
});

test('closing a program ends its input: it stops by itself at a prompt or a key wait', { skip }, async () => {
  const { page } = await openPage('urna');
  await until(page, 'scelta:');
  await page.click('#ricomincia'); // at a prompt
  await until(page, 'scelta:');
  await page.keyboard.type('4');
  await page.keyboard.press('Enter');
  await until(page, 'DEVI PRIMA CALCOLARE LE FREQUENZE', { key: true });
  await page.click('#ricomincia'); // at a key wait
  const ends = await exits(page, 2);
  assert.deepEqual(ends, [
    { program: 'urna', status: 0, reason: null },
    { program: 'urna', status: 0, reason: null },
  ]);
  await page.close();
});

// The frame's state as a screen reader and a test read it: what it says now.
const frameState = (page) => page.evaluate((frame) => {
  const element = document.querySelector(frame);
  return { stato: element.dataset.stato, busy: element.getAttribute('aria-busy') };
}, FRAME);

// The page's two channels to the program's worker: shared memory, and messages where the page
// has none (a plain host, no service worker to isolate it: the programs of asincrono/).
const channels = [
  { name: 'with shared memory', isolated: true },
  { name: 'without shared memory', isolated: false },
];

for (const { name, isolated } of channels) {
  test(`the terminal's frame says what the program does, ${name}: a word, a long choice, a key, the end`, { skip }, async () => {
    let plain = null;
    let opened;
    if (isolated) {
      opened = await openPage('urna');
    } else {
      plain = await serving(site.root, { isolated: false });
      const context = await site.browser.newContext({ viewport: { width: 1280, height: 620 }, serviceWorkers: 'block' });
      opened = await openProgram(context, plain.address, 'urna');
      await opened.page.click('#terminale');
    }
    const { page, errors } = opened;
    assert.equal(await page.evaluate(() => window.crossOriginIsolated), isolated);
    await until(page, 'scelta:');
    assert.deepEqual(await frameState(page), { stato: STATES.word, busy: 'false' });
    // Samples of 6 from 16 values with replacement: the choice computes for a while, and the
    // frame says so until its first key wait. Every change of the frame's state is recorded.
    await converse(page, [['scelta:', '1'], ['N:', '16'], ['n1:', Array.from({ length: 16 }, (_, i) => i + 1).join(' ')],
      ['la dimensione dei campioni', '6'], ['La varianza', { key: 'Enter' }]]);
    await until(page, 'scelta:');
    await page.evaluate((frame) => {
      const element = document.querySelector(frame);
      window.states = [];
      new MutationObserver(() => window.states.push([element.dataset.stato, element.getAttribute('aria-busy')]))
        .observe(element, { attributes: true, attributeFilter: ['data-stato', 'aria-busy'] });
    }, FRAME);
    await page.keyboard.type('2');
    await page.keyboard.press('Enter');
    await until(page, 'Premi un pulsante', { key: true });
    assert.deepEqual(await page.evaluate(() => window.states), [[STATES.running, 'true'], [STATES.key, 'false']]);
    await answerKeys(page);
    await converse(page, [['scelta:', '5'], ['ARRIVEDERCI E GRAZIE !!!', { key: 'Enter' }]]);
    await page.waitForSelector(inState(STATES.ended), { state: 'attached' });
    assert.deepEqual(await frameState(page), { stato: STATES.ended, busy: 'false' });
    // Ricomincia: a new program, at its menu.
    await page.click('#ricomincia');
    await until(page, 'scelta:');
    assert.deepEqual(errors, []);
    await page.context().close();
    plain?.close();
  });
}

test('the page has no test parameter and nothing for tests in its window', { skip }, async () => {
  const context = await site.browser.newContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${site.address}?programma=scelta`);
  await page.waitForSelector(inState(STATES.word), { state: 'attached' });
  assert.equal(await page.evaluate(() => 'pagina' in window), false);
  assert.deepEqual(errors, []);
  await context.close();
});

// Long choices: 16,777,216 samples with replacement, and 13,123,110 without replacement whose
// means table has about 3.3 million rows. How long they take, and so how many keys are typed
// and how many progress percentages are drawn meanwhile, depends on the machine: those are
// printed as figures; the verdict is only that the page keeps answering and the choice ends
// with the last rows of its last table drawn. (The progress bar itself is checked by the console's own tests.)
const longChoices = [
  { name: 'Bernoulli N=16 n=6', values: 16, size: 6, choice: '2', rows: 1000 },
  { name: 'block N=28 n=10', values: 28, size: 10, choice: '3', rows: 3000000 },
];
// Far beyond any machine's noise: a page this slow to answer has hung.
const HUNG_MILLISECONDS = 10000;

for (const long of longChoices) {
  test(`a long choice leaves the page answering: ${long.name}`, { skip }, async () => {
    const { page, errors } = await openPage('urna');
    // Irregular values (square roots), so that almost every mean is a row of its own.
    const roots = Array.from({ length: long.values }, (_, i) => Math.sqrt(i + 1).toFixed(7).slice(0, 9));
    await converse(page, [['scelta:', '1'], ['N:', String(long.values)], ['n1:', roots.join(' ')],
      ['la dimensione dei campioni', String(long.size)], ['La varianza', { key: 'Space' }]]);
    await until(page, 'scelta:');
    // The page's own clock: the longest time its main thread went without running a timer;
    // and, from the output as it reaches the terminal, every percentage of the progress bar
    // and the last table row drawn (of the means, or of the variances that keys typed ahead may
    // have brought at once: the means table, scrolled past, is then rightly not drawn whole).
    await page.evaluate(() => {
      window.gaps = { longest: 0, last: performance.now() };
      setInterval(() => {
        const now = performance.now();
        window.gaps.longest = Math.max(window.gaps.longest, now - window.gaps.last);
        window.gaps.last = now;
      }, 10);
      // And from each key's event to its echo written into the terminal (the echo is text, the
      // program's output bytes), the last 1000.
      window.seen = { bars: new Set(), lastRow: 0, echoes: [] };
      let typedAt;
      document.addEventListener('keydown', (event) => (typedAt = event.timeStamp), true);
      const write = window.Terminal.prototype.write;
      const decoder = new TextDecoder();
      window.Terminal.prototype.write = function (data, done) {
        if (typeof data === 'string' && typedAt !== undefined) {
          const at = typedAt;
          typedAt = undefined;
          return write.call(this, data, () => {
            window.seen.echoes.push(performance.now() - at);
            if (window.seen.echoes.length > 1000) window.seen.echoes.shift();
            done?.();
          });
        }
        const text = typeof data === 'string' ? data : decoder.decode(data, { stream: true });
        for (const bar of text.matchAll(/\[[#.]+\] (\d+)%/g)) window.seen.bars.add(Number(bar[1]));
        const rows = [...text.matchAll(/(?:Xm|Var)(\d+)= /g)];
        if (rows.length) window.seen.lastRow = Number(rows[rows.length - 1][1]);
        return write.call(this, data, done);
      };
    });
    const started = Date.now();
    await page.keyboard.type(long.choice);
    await page.keyboard.press('Enter');
    // A typed key is echoed while the program works, as a terminal does, and erased again.
    // Over when the program waits with everything read and drawn: at the key wait after the
    // means table, or later if a key typed at the very moment it began answered that wait.
    const typing = [];
    do {
      const typedAt = Date.now();
      await page.keyboard.type('z');
      await page.keyboard.press('Backspace');
      typing.push((Date.now() - typedAt) / 2);
      await page.waitForTimeout(100);
      if (Date.now() - started > 600000) throw new Error('the choice did not end in 10 minutes');
    } while (await page.getAttribute(FRAME, 'data-stato') === STATES.running);
    const seconds = (Date.now() - started) / 1000;
    const measured = await page.evaluate(() => ({
      longestGap: window.gaps.longest,
      bars: [...window.seen.bars].sort((a, b) => a - b),
      lastRow: window.seen.lastRow,
      echoes: window.seen.echoes,
    }));
    const figures = {
      seconds,
      keysTyped: typing.length * 2,
      keyDeliveryMedianMs: median(typing),
      keyDeliveryWorstMs: Math.max(...typing),
      echoDrawnMedianMs: measured.echoes.length ? Math.round(median(measured.echoes)) : null,
      echoDrawnWorstMs: measured.echoes.length ? Math.round(Math.max(...measured.echoes)) : null,
      longestMainThreadGapMs: Math.round(measured.longestGap),
      progressShown: measured.bars,
    };
    console.log(`long choice, ${long.name}: ${JSON.stringify(figures)}`);
    assert.ok(measured.lastRow > long.rows, `the last table drawn reached row ${measured.lastRow}`);
    assert.ok(measured.longestGap < HUNG_MILLISECONDS, `the page went ${measured.longestGap} ms without answering`);
    assert.ok(Math.max(...typing) < HUNG_MILLISECONDS, `a key took ${Math.max(...typing)} ms to type`);
    await page.click('#ricomincia');
    assert.deepEqual((await exits(page))[0], { program: 'urna', status: 0, reason: null });
    assert.deepEqual(errors, []);
    await page.close();
  });
}
