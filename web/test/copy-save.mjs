// Keeping what the page shows, in headless Chromium: a selection copied with Ctrl+C (and its
// other spellings) leaves the program running, Ctrl+C with nothing selected ends it, Ctrl+V
// types the clipboard, and the saved text and picture equal the terminal's text and the
// canvas's pixels.
// Usage: node --test web/test/copy-save.mjs   (SITE, CHROMIUM: as in browser.mjs)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';

import { answerKeys, converse, exits, openProgram, readerView, screen, skip, startBrowser, until } from './browser.mjs';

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

// The page's terminal has the 80 columns of the console the programs were written for.
const COLUMNS = 80;

// Drags the mouse over the first `length` characters of the screen's line that holds `wanted`.
async function select(page, wanted, length) {
  const lines = (await screen(page)).split('\n');
  const row = lines.findIndex((line) => line.includes(wanted));
  const box = await page.locator('#terminale .xterm-screen').boundingBox();
  const width = box.width / COLUMNS;
  const height = box.height / lines.length;
  const column = lines[row].indexOf(wanted);
  const y = box.y + (row + 0.5) * height;
  await page.mouse.move(box.x + (column + 0.2) * width, y);
  await page.mouse.down();
  await page.mouse.move(box.x + (column + length - 0.2) * width, y, { steps: 5 });
  await page.mouse.up();
}

// What Salva testo saved: its note on a longer dialogue (or null) and its lines.
async function saveText(page) {
  const [saved] = await Promise.all([page.waitForEvent('download'), page.click('#salva-testo')]);
  const written = fs.readFileSync(await saved.path(), 'utf8');
  assert.ok(written.endsWith('\n'), 'a line feed at the end');
  const lines = written.slice(0, -1).split('\n');
  const note = lines[0].startsWith('(Il dialogo') ? lines.shift() : null;
  return { name: saved.suggestedFilename(), written, note, lines };
}

// The saved lines are the terminal's, the last ones those in view, without the blank rows
// below the last one written.
function assertSavedIs(saved, view) {
  const inView = [...view.lines];
  while (inView.length > 0 && inView.at(-1) === '') inView.pop();
  assert.equal(saved.lines.length, view.top + inView.length);
  assert.deepEqual(saved.lines.slice(view.top), inView);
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
  assert.deepEqual(await page.evaluate(() => window.ends), []);
  await page.click('#terminale'); // a click clears the selection
  await page.keyboard.press('Control+c');
  assert.deepEqual(await exits(page), [{ program: 'urna', status: 0, reason: null }]);
  assert.match((await saveText(page)).written, /\^C/);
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

  const saved = await saveText(page);
  assert.match(saved.name, /^urna-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.txt$/);
  // Every line the terminal holds, as a screen reader counts them and reads those in view.
  const view = await readerView(page);
  assert.equal(saved.note, null);
  assertSavedIs(saved, view);
  // The whole dialogue, scrolled off lines included, in UTF-8.
  assert.ok(saved.lines.length > 25);
  assert.match(saved.written, /La varianza è 1\.25[^]*Xm10= 4 F1= 1[^]*Tabella variaze/);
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
  await answerKeys(page);
  await until(page, 'scelta:');
  const saved = await saveText(page);
  const view = await readerView(page);
  assert.equal(view.length, 5025, 'the terminal is full');
  assert.equal(saved.note, `(Il dialogo era più lungo: il terminale ne conserva le ultime ${view.length} righe, che seguono.)`);
  assertSavedIs(saved, view);
  assert.deepEqual(errors, []);
  await context.close();
});
