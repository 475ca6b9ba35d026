// The results view in headless Chromium: it shows a run's tables, its graph's axes carry
// numbers, a tap on a point filters the samples and a sample marks its point, what it saves is
// the program's own CSV (parsed back: `;`, decimal comma) and a PNG and an SVG of the graph, the
// phone's tab works by touch; with the real program, the view follows each choice, and the
// largest case (a means table of millions of rows) leaves the page responsive.
// Usage: node --test web/test/risultati.mjs   (SITE, CHROMIUM: as in browser.mjs)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { devices } from 'playwright-core';

import {
  converse, csvRows, feedResults, openProgram, skip, startBrowser, tableRows, text, until,
} from './browser.mjs';

const fixtures = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures', 'urna');

let site;
before(async () => {
  if (!skip) site = await startBrowser();
});
after(async () => site?.close());

const feed = (page) => feedResults(page);

const run = (page, key) => page.locator(`[data-campionamento="${key}"]`);

test('the view shows a run\'s statistics and tables, its graph\'s axes numbered', { skip }, async () => {
  const context = await site.browser.newContext({ viewport: { width: 1400, height: 900 } });
  const { page, errors } = await openProgram(context, site.address, 'urna');
  await feed(page);
  const withRepetition = run(page, 'con-ripetizione');
  const stats = await tableRows(withRepetition.locator('table.semplice'));
  assert.deepEqual(stats[0], ['Grandezza', 'Programma', 'Teoria', 'Differenza']);
  assert.deepEqual(stats.find((row) => row[0] === 'varianza delle medie').slice(1, 3), ['0,625', '0,625']);
  assert.match(await withRepetition.textContent(), /precisione singola \(circa 7 cifre significative\)/);
  const means = await tableRows(withRepetition.locator('.tabella table').first());
  assert.deepEqual(means.slice(0, 5), [
    ['Valore', 'Frequenza', 'Frequenza relativa', 'Frequenza cumulata'],
    ['1', '1', '0,0625', '1'], ['1,5', '2', '0,125', '3'], ['2', '3', '0,1875', '6'], ['2,5', '4', '0,25', '10']]);
  assert.equal(await withRepetition.locator('caption').first().count(), 1);
  const axis = (name) => withRepetition.locator(`.grafico-area svg text.${name}`).allTextContents();
  // Round, evenly spaced ticks over the data's own range: the means 1 to 4, frequencies 0 to 4.
  const numbers = async (name) => (await axis(name)).map((text) => Number(text.replace(',', '.')));
  const even = (values) => values.every((v, i) => i < 2 || Math.abs(v - 2 * values[i - 1] + values[i - 2]) < 1e-9);
  const xs = await numbers('asse-x');
  assert.ok(xs[0] === 1 && xs.at(-1) === 4 && even(xs), `x ticks ${xs}`);
  const ys = await numbers('asse-y');
  assert.ok(ys[0] === 0 && ys.at(-1) === 4 && even(ys), `y ticks ${ys}`);
  const labels = await withRepetition.locator('.grafico-area svg text').allTextContents();
  for (const label of ['media del campione', 'frequenza']) assert.ok(labels.includes(label), label);
  // Both runs, each with its own graph.
  assert.equal(await page.locator('.grafico-area svg').count(), 2);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a point of the graph filters the samples, a sample marks its point, the keys read the points', { skip }, async () => {
  const context = await site.browser.newContext({ viewport: { width: 1400, height: 900 } });
  const { page, errors } = await openProgram(context, site.address, 'urna');
  await feed(page);
  const part = run(page, 'con-ripetizione');
  const chart = part.locator('.grafico-area');
  await chart.scrollIntoViewIfNeeded();
  // The point of 2,5: the middle of the x axis's data range.
  const box = await chart.boundingBox();
  const x = await chart.evaluate((area) => {
    const ticks = [...area.querySelectorAll('svg text.asse-x')];
    const at = (value) => Number(ticks.find((t) => Number(t.textContent.replace(',', '.')) === value)
      .getAttribute('x'));
    return (at(2) + at(3)) / 2;
  });
  await page.mouse.click(box.x + x, box.y + box.height / 2);
  const samples = part.locator('.campioni table');
  await part.locator('.campioni .filtro:has-text("Campioni con media 2,5: 4")').waitFor();
  const listed = await tableRows(samples);
  assert.deepEqual(listed.slice(1).map((row) => row.slice(1)),
    [['1', '4', '2,5', '2,25'], ['2', '3', '2,5', '0,25'], ['3', '2', '2,5', '0,25'], ['4', '1', '2,5', '2,25']]);
  assert.match(await part.locator('.grafico-annuncio').textContent(), /Media 2,5: frequenza 4, probabilità 0,25/);
  // All again, then the first sample (1 1) marks the point of 1.
  await part.getByRole('button', { name: 'Mostra tutti' }).click();
  await part.getByRole('button', { name: /^Campione 1:/ }).click();
  await page.waitForFunction(() => document.querySelector('[data-campionamento="con-ripetizione"] .grafico-annuncio')
    .textContent.startsWith('Media 1:'));
  assert.equal(await chart.locator('circle.scelto').getAttribute('visibility'), 'visible');
  // The arrow keys move to the next point and say it.
  await chart.focus();
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction(() => document.querySelector('[data-campionamento="con-ripetizione"] .grafico-annuncio')
    .textContent.startsWith('Media 1,5: frequenza 2'));
  assert.deepEqual(errors, []);
  await context.close();
});

test('the downloads: the program\'s CSV bytes, a PNG of 1600 pixels and an SVG', { skip }, async () => {
  const context = await site.browser.newContext({ viewport: { width: 1400, height: 900 }, acceptDownloads: true });
  const { page, errors } = await openProgram(context, site.address, 'urna');
  await feed(page);
  const part = run(page, 'con-ripetizione');
  const save = async (name) => {
    const [file] = await Promise.all([page.waitForEvent('download'), part.getByRole('button', { name }).click()]);
    return { name: file.suggestedFilename(), bytes: fs.readFileSync(await file.path()) };
  };
  const csv = await save('Scarica CSV: tabella delle medie');
  assert.equal(csv.name, 'medie-con-ripetizione.csv');
  assert.deepEqual(csv.bytes, fs.readFileSync(path.join(fixtures, csv.name)));
  // Parsed back, it is the table the view shows.
  const shown = await tableRows(part.locator('.tabella table').first());
  assert.deepEqual(csvRows(csv.bytes).map((row) => row.join('|')),
    shown.map((row) => row.join('|')).map((row, i) => (i === 0 ? row.toLowerCase() : row)));
  const samples = await save('Scarica CSV: i campioni');
  assert.equal(csvRows(samples.bytes).length, 17);

  const png = await save('Scarica grafico (PNG)');
  assert.match(png.name, /\.png$/);
  assert.deepEqual([...png.bytes.subarray(1, 4)], [...Buffer.from('PNG')]);
  assert.ok(png.bytes.readUInt32BE(16) >= 1600, `a PNG ${png.bytes.readUInt32BE(16)} pixels wide`);
  const svg = await save('Scarica grafico (SVG)');
  const svgText = svg.bytes.toString('utf8');
  assert.match(svgText, /^<svg xmlns="http:\/\/www.w3.org\/2000\/svg"/);
  assert.match(svgText, />media del campione</);
  assert.ok(!svgText.includes('var('), 'the file\'s colours are its own');
  assert.deepEqual(errors, []);
  await context.close();
});

test('on a phone the results are a tab, reached by touch', { skip }, async () => {
  const context = await site.browser.newContext(devices['Pixel 7']);
  const { page, errors } = await openProgram(context, site.address, 'urna');
  assert.equal(await page.isVisible('#terminale'), true);
  assert.equal(await page.isVisible('#risultati'), false);
  await feed(page);
  assert.match(await page.getAttribute('#scheda-risultati', 'class'), /nuovo/, 'the tab says there is news');
  await page.tap('#scheda-risultati');
  assert.equal(await page.isVisible('#risultati'), true);
  assert.equal(await page.isVisible('#terminale'), false);
  assert.equal(await page.getAttribute('#scheda-risultati', 'aria-selected'), 'true');
  // The table scrolls by itself, not the page, and stays a table.
  assert.ok(await page.locator('#risultati .tabella table caption').first().isVisible());
  await page.tap('#scheda-terminale');
  assert.equal(await page.isVisible('#terminale'), true);
  // The terminal fitted again to the width it has back.
  const width = await page.evaluate(() => document.querySelector('#terminale .xterm-screen').offsetWidth);
  assert.ok(width > 300, `the terminal ${width} pixels wide`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the real program: the view follows each choice, and a new population clears the runs', { skip }, async () => {
  const context = await site.browser.newContext({ viewport: { width: 1400, height: 900 } });
  const { page, errors } = await openProgram(context, site.address, 'urna');
  const ready = () => page.evaluate(() => document.getElementById('risultati').dataset.pronto ?? '');
  const after = async (before) => page.waitForFunction((before) =>
    (document.getElementById('risultati').dataset.pronto ?? '') !== before, before);
  let seen = await ready();
  await converse(page, [['scelta:', '1'], ['N:', '4'], ['n1:', '4 3 2 1'], ['la dimensione dei campioni', '2'],
    ['La varianza', { key: 'Space' }]]);
  await after(seen);
  assert.deepEqual((await tableRows(page.locator('#risultati table.semplice').nth(1))).slice(1).map((row) => row[1]),
    ['1', '2', '3', '4'], 'the population sorted');
  assert.equal(await page.locator('[data-campionamento]').count(), 0);
  await converse(page, [['scelta:', '2'], ['Premi un pulsante', { key: 'Space' }],
    ['Tabella variaze', { key: 'Space' }], ['Tabella variaze', { key: 'Space' }]]);
  await until(page, 'scelta:');
  await page.locator('[data-campionamento="con-ripetizione"]').waitFor();
  const part = run(page, 'con-ripetizione');
  // The means table is the one the dialogue printed.
  const printed = [...(await text(page)).matchAll(/Xm(\d+)= ([\d.]+) F1= (\d+)/g)]
    .map((m) => [m[2].replace('.', ','), m[3]]);
  const shown = (await tableRows(part.locator('.tabella table').first())).slice(1).map((row) => row.slice(0, 2));
  assert.deepEqual(shown, printed);
  assert.match(await part.textContent(), /Tutti i 16 campioni/);
  await converse(page, [['scelta:', '3'], ['Tabella medie', { key: 'Space' }], ['Tabella medie', { key: 'Space' }],
    ['scelta:', '1']]);
  await page.locator('[data-campionamento="senza-ripetizione"]').waitFor();
  // A new population: the runs of the old one leave the view.
  seen = await ready();
  await converse(page, [['N:', '3'], ['n1:', '1 2 3'], ['la dimensione dei campioni', '2'], ['La varianza', { key: 'Space' }]]);
  await after(seen);
  assert.equal(await page.locator('[data-campionamento]').count(), 0);
  assert.match(await page.locator('#risultati').textContent(), /N = 3/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the largest case: 3.3 million means, the page with no task over 200 ms', { skip }, async () => {
  const context = await site.browser.newContext({ viewport: { width: 1400, height: 900 } });
  await context.addInitScript(() => {
    window.lunghi = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.lunghi.push(Math.round(entry.duration));
    }).observe({ type: 'longtask' });
  });
  const { page, errors } = await openProgram(context, site.address, 'urna');
  // Irregular values (square roots), so that almost every mean is a row of its own.
  const roots = Array.from({ length: 28 }, (_, i) => Math.sqrt(i + 1).toFixed(7).slice(0, 9));
  await converse(page, [['scelta:', '1'], ['N:', '28'], ['n1:', roots.join(' ')],
    ['la dimensione dei campioni', '10'], ['La varianza', { key: 'Space' }], ['scelta:', '3']]);
  const part = run(page, 'senza-ripetizione');
  await part.waitFor({ timeout: 300000 });
  const table = part.locator('.tabella').first();
  const caption = await table.locator('caption').textContent();
  const rows = Number(/([\d.]+) valori distinti/.exec(caption)[1].replaceAll('.', ''));
  assert.ok(rows > 3000000, caption);
  // Only the rows in sight are in the document.
  assert.ok(await table.locator('tbody tr').count() < 100);
  // Scrolled to the middle: the rows there are shown.
  await table.locator('.scorri').evaluate((scroller) => { scroller.scrollTop = scroller.scrollHeight / 2; });
  await page.waitForFunction(() => [...document.querySelectorAll('[data-campionamento] .tabella tbody th')]
    .some((cell) => Math.abs(Number(cell.textContent.replace(',', '.')) - 3.6) < 0.3));
  // A value searched: the nearest row, brought into sight and marked.
  await table.getByLabel('Cerca un valore').fill('3,6');
  await table.getByRole('button', { name: 'Cerca' }).click();
  await table.locator('.trovato:has-text(" di ")').waitFor();
  const found = await table.locator('tr.scelta th').textContent();
  assert.ok(Math.abs(Number(found.replace(',', '.')) - 3.6) < 1e-4, found);
  // The graph: one mark per pixel column at most; the last point still exact.
  const chart = part.locator('.grafico-area');
  const marks = await chart.evaluate((area) => area.querySelector('path.punti').getAttribute('d').split('M').length - 1);
  const box = await chart.boundingBox();
  assert.ok(marks > 100 && marks <= box.width, `${marks} marks in ${box.width} pixels`);
  // The last row of the means, from the file the view saves.
  const [saved] = await Promise.all([page.waitForEvent('download'),
    part.getByRole('button', { name: 'Scarica CSV: tabella delle medie' }).click()]);
  const last = csvRows(fs.readFileSync(await saved.path())).at(-1);
  await chart.press('End');
  await part.locator(`.grafico-annuncio:has-text("Media ${last[0]}: frequenza ${last[1]},")`).waitFor();
  assert.match(await part.textContent(), /I campioni sono 13\.123\.110: qui sono elencati i primi 1\.000\./);
  const long = await page.evaluate(() => window.lunghi);
  assert.ok(long.every((duration) => duration <= 200), `tasks of ${long} ms`);
  assert.deepEqual(errors, []);
  await context.close();
});
