// Keeping what the page shows, in headless Chromium: a selection copied with Ctrl+C (and its
// other spellings) leaves the program running, Ctrl+C with nothing selected ends it, Ctrl+V
// types the clipboard, and the saved text and picture equal the terminal's text and the
// canvas's pixels.
// Usage: node --test web/test/copy-save.mjs   (SITE, CHROMIUM: as in browser.mjs)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';

import { converse, exits, openProgram, skip, startBrowser, text, until } from './browser.mjs';

let site;
before(async () => {
  if (!skip) site = await startBrowser();
});
after(async () => site?.close());

async function openDesk(program) {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const opened = await openProgram(context, site.address, program);
  await opened.page.click('#terminale');
  return { ...opened, context };
}

const clipboard = (page) => page.evaluate(() => navigator.clipboard.readText());

// Drags the mouse over the first `length` characters of the screen's line that holds `wanted`.
async function select(page, wanted, length) {
  const where = await page.evaluate((wanted) => {
    const terminal = window.pagina.terminal;
    const box = document.querySelector('#terminale .xterm-screen').getBoundingClientRect();
    const lines = window.pagina.screen().split('\n');
    const row = lines.findIndex((line) => line.includes(wanted));
    return { row, column: lines[row].indexOf(wanted), left: box.left, top: box.top,
      width: box.width / terminal.cols, height: box.height / terminal.rows };
  }, wanted);
  const y = where.top + (where.row + 0.5) * where.height;
  await page.mouse.move(where.left + (where.column + 0.2) * where.width, y);
  await page.mouse.down();
  await page.mouse.move(where.left + (where.column + length - 0.2) * where.width, y, { steps: 5 });
  await page.mouse.up();
}

test('a selection is copied and the program goes on; without one Ctrl+C ends it', { skip }, async () => {
  const { page, errors, context } = await openDesk('urna');
  await until(page, 'scelta:');
  for (const keys of ['Control+c', 'Control+Shift+C', 'Meta+c']) {
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await select(page, 'CAMPIONAMENTO BERNOULLIANO', 13);
    await page.keyboard.press(keys);
    assert.equal(await clipboard(page), 'CAMPIONAMENTO', keys);
  }
  // Still running, and still typed into.
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  await until(page, 'N:');
  assert.deepEqual(await page.evaluate(() => window.pagina.exits), []);
  await page.click('#terminale'); // a click clears the selection
  await page.evaluate(() => window.pagina.terminal.clearSelection());
  await page.keyboard.press('Control+c');
  assert.deepEqual(await exits(page), [{ program: 'urna', status: 0, reason: null }]);
  assert.match(await text(page), /\^C/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('Ctrl+V types what the clipboard holds', { skip }, async () => {
  const { page, errors, context } = await openDesk('scelta');
  await until(page, 'scelta:');
  await page.evaluate(() => navigator.clipboard.writeText('1\n2\n0.25 0.75\n'));
  await page.keyboard.press('Control+v');
  await until(page, 'quante alternative');
  assert.deepEqual(errors, []);
  await context.close();
});

test('Salva testo saves the terminal\'s text, Salva immagine the canvas\'s pixels', { skip }, async () => {
  const { page, errors, context } = await openDesk('urna');
  // [what the screen shows, the line typed]; null: the key that a key wait asks for.
  const steps = [['scelta:', '1'], ['N:', '4 1 2 3 4 3'], ['La varianza è 1.25', null], ['scelta:', '2'],
    ['Premi un pulsante', null], ['Tabella variaze', null], ['Tabella variaze', null], ['scelta:', '4']];
  for (const [shown, typed] of steps) {
    await until(page, shown, { key: typed === null });
    if (typed !== null) await page.keyboard.type(typed);
    await page.keyboard.press('Enter');
  }
  await page.waitForSelector('#schermo-grafico:not([hidden])');

  const [picture] = await Promise.all([page.waitForEvent('download'), page.click('#salva-immagine')]);
  assert.match(picture.suggestedFilename(), /^urna-grafico-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.png$/);
  const png = fs.readFileSync(await picture.path());
  assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [640, 480]);
  const same = await page.evaluate(async (bytes) => {
    const canvas = document.getElementById('grafico');
    const shown = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
    const image = await createImageBitmap(new Blob([new Uint8Array(bytes)]),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const copy = new OffscreenCanvas(640, 480).getContext('2d');
    copy.drawImage(image, 0, 0);
    const saved = copy.getImageData(0, 0, 640, 480).data;
    let differ = 0;
    for (let i = 0; i < shown.length; ++i) if (shown[i] !== saved[i]) ++differ;
    return differ;
  }, [...png]);
  assert.equal(same, 0, 'bytes of the saved picture that differ from the canvas');
  assert.equal(await page.isVisible('#schermo-grafico'), true, 'the button leaves the graph open');
  await page.click('#grafico');
  await until(page, 'scelta:');

  const [saved] = await Promise.all([page.waitForEvent('download'), page.click('#salva-testo')]);
  assert.match(saved.suggestedFilename(), /^urna-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.txt$/);
  const written = fs.readFileSync(await saved.path(), 'utf8');
  const shown = await text(page);
  assert.equal(written, `${shown}\n`);
  // The whole dialogue, scrolled off lines included, in UTF-8.
  assert.ok(shown.split('\n').length > 25);
  assert.match(written, /La varianza è 1\.25[^]*Xm10= 4 F1= 1[^]*Tabella variaze/);
  assert.deepEqual(errors, []);
  await context.close();
});

// A dialogue longer than the terminal keeps: the file holds what the terminal holds, and says
// so on its first line.
test('Salva testo says when the dialogue was longer than the scrollback', { skip }, async () => {
  const { page, errors, context } = await openDesk('urna');
  // The means of samples of 3 from the roots of 1 to 30 are nearly all distinct: tables of
  // many thousand lines.
  const roots = Array.from({ length: 30 }, (_, i) => Math.sqrt(i + 1).toFixed(7).slice(0, 9));
  await converse(page, [['scelta:', '1'], ['N:', `30 ${roots.join(' ')} 3`],
    ['La varianza', { key: 'Enter' }], ['scelta:', '2']]);
  for (;;) {
    await page.waitForFunction(() => window.pagina.waiting(), null, { polling: 20 });
    if (!(await page.evaluate(() => window.pagina.keyWaiting()))) break;
    await page.keyboard.press('Enter');
  }
  await until(page, 'scelta:');
  const [saved] = await Promise.all([page.waitForEvent('download'), page.click('#salva-testo')]);
  const written = fs.readFileSync(await saved.path(), 'utf8');
  const shown = await text(page);
  const kept = await page.evaluate(() => window.pagina.terminal.buffer.active.length);
  assert.equal(kept, 5025, 'the terminal is full');
  assert.equal(written, `(Il dialogo era più lungo: il terminale ne conserva le ultime ${kept} righe, che seguono.)\n${shown}\n`);
  assert.deepEqual(errors, []);
  await context.close();
});
