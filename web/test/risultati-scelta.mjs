// scelta's panel of the results view in headless Chromium, after a real run in the page: the
// payoff table and the criteria (the program's three as its screen named them), the sliders of
// Hurwicz's α and of the risk level naming at every position the winner of the program's
// intervals, the sensitivity graph's change points, and the CSV files and graphs it saves.
// Usage: node --test web/test/risultati-scelta.mjs   (SITE, CHROMIUM: as in browser.mjs)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';

import {
  converse, csvRows, openProgram, skip, startBrowser, tableRows, text, until,
} from './browser.mjs';

let site;
before(async () => {
  if (!skip) site = await startBrowser();
});
after(async () => site?.close());

// Two events of 0.5; the alternatives pay 100 and -20, 60 and 40, 90 and 0 (the guide's
// exercise); a problem of maximum at level 1.
async function exercise(page) {
  await converse(page, [
    ['scelta:', '1'], ['N:', '2'], ['p(1):', '0.5'], ['p(2):', '0.5'], ['N:', '3'],
    ['Alternativa 1 =', '100'], ['Alternativa 2 =', '60'], ['Alternativa 3 =', '90'],
    ['Alternativa 1 =', '-20'], ['Alternativa 2 =', '40'], ['Alternativa 3 =', '0'],
  ]);
  // Choice 1 alone: the payoff table, no criteria yet.
  await until(page, 'Scarto=', { key: true });
  await page.waitForFunction(() => document.querySelector('#risultati [data-parte="problema"]'));
  assert.equal(await page.locator('#risultati [data-parte="criteri"]').count(), 0);
  await converse(page, [['Scarto=', { key: 'Space' }], ['scelta:', '2'], ['rischio', '1']]);
  await until(page, 'Per il terzo criterio', { key: true });
  await page.waitForFunction(() => document.querySelector('#risultati [data-parte="criteri"]'));
}



const part = (page, key) => page.locator(`#risultati [data-parte="${key}"]`);

async function save(page, scope, name) {
  const [file] = await Promise.all([page.waitForEvent('download'), scope.getByRole('button', { name }).click()]);
  return { name: file.suggestedFilename(), bytes: fs.readFileSync(await file.path()) };
}

// The winner the file's intervals give at t (the oracle of the sliders, read from the file).
function winnerIn(rows, t, { from, to, fromIn, toIn, alternative }) {
  const number = (text) => (text === 'inf' ? Infinity : Number(text.replace(',', '.')));
  const row = rows.slice(1).find((r) => {
    const afterFrom = fromIn !== undefined && r[fromIn] === 'sì' ? t >= number(r[from]) : t > number(r[from]);
    const beforeTo = r[toIn] === 'sì' ? t <= number(r[to]) : t < number(r[to]);
    return afterFrom && beforeTo;
  });
  return row?.[alternative];
}

// Every position of a slider: its value and what it says.
async function positions(slider) {
  return slider.locator('input').evaluate((input) => {
    const out = [];
    for (let k = Number(input.min); k <= Number(input.max); ++k) {
      input.value = String(k);
      input.dispatchEvent(new Event('input'));
      out.push([Number(input.dataset.valore), input.parentElement.querySelector('output').textContent]);
    }
    return out;
  });
}

test('a run\'s payoff table, criteria, sliders and sensitivity graph', { skip }, async () => {
  const context = await site.browser.newContext({ viewport: { width: 1400, height: 900 }, acceptDownloads: true });
  const { page, errors } = await openProgram(context, site.address, 'scelta');
  await exercise(page);

  const payoffs = await tableRows(part(page, 'problema').locator('table'));
  assert.deepEqual(payoffs[0].slice(0, 6),
    ['Alternativa', 'Evento 1 (p = 0,5)', 'Evento 2 (p = 0,5)', 'Valore atteso', 'Scarto', 'Coefficiente di variazione']);
  assert.deepEqual(payoffs.slice(1).map((row) => row.slice(0, 5)),
    [['1', '100', '-20', '40', '60'], ['2', '60', '40', '50', '10'], ['3', '90', '0', '45', '45']]);
  assert.equal(payoffs[1][5], '1,5');

  // The program's three first, as its screen named them.
  const screen = await text(page);
  const named = ['primo', 'secondo', 'terzo'].map((which) =>
    new RegExp(`Per il ${which} criterio di scelta : Alternativa (\\d+)`).exec(screen)[1]);
  const criteria = await tableRows(part(page, 'criteri').locator('table').first());
  assert.deepEqual(criteria[0], ['Criterio', 'Del programma', 'Alternativa', 'Valore']);
  assert.deepEqual(criteria.slice(1, 4).map((row) => [row[1], row[2]]), named.map((n) => ['sì', n]));
  assert.ok(criteria.slice(4).every((row) => row[1] === 'no'));
  // The payoff table says which criteria chose each alternative.
  assert.match(payoffs[2].at(-1), /primo: valore atteso \(del programma\)/);

  // Hurwicz: H1 = 120a - 20, H2 = 20a + 40, H3 = 90a; every position as the file says.
  const hurwicz = csvRows((await save(page, part(page, 'hurwicz'), 'Scarica CSV: intervalli di Hurwicz')).bytes);
  const alpha = await positions(part(page, 'hurwicz').locator('[data-parte="alfa"]'));
  assert.ok(alpha.length >= 101 && alpha[0][0] === 0 && alpha.at(-1)[0] === 1);
  const winners = new Set();
  for (const [value, said] of alpha) {
    const winner = winnerIn(hurwicz, value, { from: 0, to: 1, fromIn: 2, toIn: 3, alternative: 4 });
    winners.add(winner);
    assert.match(said, new RegExp(`vince l'alternativa ${winner}$`), `α = ${value}`);
  }
  assert.ok(winners.size >= 2, 'the slider changes the winner');

  // The risk level, likewise, against rischio.csv; the bound's line and the chosen point move.
  const riskPart = part(page, 'rischio');
  const risk = csvRows((await save(page, riskPart, 'Scarica CSV: il criterio del rischio per livello')).bytes);
  const levels = await positions(riskPart.locator('[data-parte="livello"]'));
  for (const [value, said] of levels) {
    const winner = winnerIn(risk, value, { from: 0, to: 1, toIn: 2, alternative: 3 });
    assert.ok(said.endsWith(winner === 'nessuna' ? 'nessuna alternativa' : `l'alternativa ${winner}`), `${value}: ${said}`);
  }
  assert.ok(new Set(levels.map(([, said]) => said.replace(/^livello [^:]*/, ''))).size >= 2);
  // Back at level 1, the one asked: the chosen point is the program's second criterion's.
  await riskPart.locator('input').evaluate((input) => {
    input.value = String([...Array(Number(input.max) + 1).keys()].find((k) => {
      input.value = String(k);
      input.dispatchEvent(new Event('input'));
      return Number(input.dataset.valore) >= 1;
    }));
  });
  assert.equal(await riskPart.locator('svg line.limite').count(), 1);
  assert.equal(await riskPart.locator('svg circle.scelto').count(), 1);
  assert.deepEqual(await riskPart.locator('svg text.etichetta').allTextContents(), ['limite', 'A1', 'A2', 'A3']);

  // Sensitivity: A2 up to 4/7, A3 up to 2/3, then A1; the change points ringed and read.
  const sensitivity = part(page, 'sensibilita');
  assert.equal(await sensitivity.locator('svg circle.cambio').count(), 2);
  assert.equal(await sensitivity.locator('svg line.retta').count(), 3);
  assert.match(await sensitivity.locator('.cambi').textContent(),
    /p = 0,5714285714285714: dall'alternativa 2 all'alternativa 3.*p = 0,6666666666666666: dall'alternativa 3 all'alternativa 1/);
  const chart = sensitivity.locator('.grafico-area');
  await chart.focus();
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction(() => document.querySelector('#risultati [data-parte="sensibilita"] .grafico-annuncio')
    .textContent.startsWith('p = 0,6666666666666666'));

  // The files saved are the program's: parsed back, the table shown.
  const problem = await save(page, part(page, 'problema'), 'Scarica CSV: tavola dei pagamenti');
  assert.equal(problem.name, 'problema.csv');
  assert.deepEqual(csvRows(problem.bytes).slice(1), payoffs.slice(1).map((row) => row.slice(0, -1)));
  const regrets = await save(page, part(page, 'rimpianti'), 'Scarica CSV: tavola dei rimpianti');
  assert.deepEqual(csvRows(regrets.bytes), (await tableRows(part(page, 'rimpianti').locator('table')))
    .map((row, i) => (i === 0 ? row.map((c) => c.toLowerCase()) : row)));
  const png = await save(page, sensitivity, 'Scarica grafico (PNG)');
  assert.deepEqual([...png.bytes.subarray(1, 4)], [...Buffer.from('PNG')]);
  assert.ok(png.bytes.readUInt32BE(16) >= 1600);
  const svg = (await save(page, riskPart, 'Scarica grafico (SVG)')).bytes.toString('utf8');
  assert.match(svg, /^<svg xmlns="http:\/\/www.w3.org\/2000\/svg"/);
  assert.match(svg, />valore atteso</);
  assert.ok(!svg.includes('var('), 'the file\'s colours are its own');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the sliders by keyboard, each labelled and announced', { skip }, async () => {
  const context = await site.browser.newContext({ viewport: { width: 1400, height: 900 } });
  const { page, errors } = await openProgram(context, site.address, 'scelta');
  await exercise(page);
  const input = page.getByLabel('Coefficiente di ottimismo α');
  await input.focus();
  await page.keyboard.press('Home');
  assert.match(await input.getAttribute('aria-valuetext'), /^α = 0: vince l'alternativa 2$/);
  await page.keyboard.press('End');
  assert.match(await input.getAttribute('aria-valuetext'), /^α = 1: vince l'alternativa 1$/);
  const output = part(page, 'hurwicz').locator('output');
  assert.equal(await output.getAttribute('aria-live'), 'polite');
  // A print of the view keeps the tables and the charts.
  await page.emulateMedia({ media: 'print' });
  assert.ok(await part(page, 'problema').locator('table').isVisible());
  assert.deepEqual(errors, []);
  await context.close();
});
