// The page for keyboards and screen readers, in headless Chromium: every control reached by
// Tab, with an Italian label and a focus that shows; text and controls at a contrast of at
// least 4.5:1; the screen-reader switch; the terminal's frame saying what the program does
// (aria-busy, data-stato); the results view the same way, in its light, dark and
// projector looks; and an audit by axe-core's WCAG 2.1 A and AA rules on a desktop and a phone,
// at the menu, at a key wait and with the graph open.
// Usage: node --test web/test/access.mjs   (SITE, CHROMIUM: as in browser.mjs)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

import { devices } from 'playwright-core';

import {
  converse, FRAME, feedResults, openProgram, skip, startBrowser, STATES, until,
} from './browser.mjs';

// axe-core, a test package only (web/package.json's devDependencies): never in the site.
let axe = null;
try {
  axe = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
} catch {
  axe = null;
}
const skipAudit = skip || (axe ? false : 'axe-core is not installed (npm ci in web/)');

let site;
before(async () => {
  if (!skip) site = await startBrowser();
});
after(async () => site?.close());

const screens = [
  { name: 'desktop', options: { viewport: { width: 1280, height: 800 } }, keypad: false },
  { name: 'phone', options: devices['Pixel 7'], keypad: true },
];

// The control that has the focus: its name as a screen reader gives it, and whether its
// focus shows (its own outline, or the terminal's frame).
function focused(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    if (element === document.body) return null; // past the last control, in the browser's own
    const shows = (e) => {
      const style = getComputedStyle(e);
      return style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2;
    };
    const label = element.getAttribute('aria-label') ?? element.labels?.[0]?.textContent ??
      element.textContent;
    const frame = element.closest('#terminale');
    return { id: element.id || element.className || element.tagName, label: label.trim(),
      shows: shows(element) || (frame !== null && shows(frame)) };
  });
}

for (const { name, options, keypad } of screens) {
  test(`${name}: every control is reached by Tab, labelled, with its focus shown`, { skip }, async () => {
    const context = await site.browser.newContext(options);
    const { page } = await openProgram(context, site.address, 'urna');
    await page.evaluate(() => document.activeElement.blur());
    const reached = [];
    for (let i = 0; i < 40; ++i) {
      await page.keyboard.press('Tab');
      const control = await focused(page);
      if (control === null) continue;
      if (reached.some((seen) => seen.id === control.id && seen.label === control.label)) break;
      reached.push(control);
    }
    const labels = reached.map((control) => control.label);
    const wanted = ['urna (campionamento)', 'Ricomincia', 'Salva testo', 'lettore di schermo',
      'Terminale del programma'];
    if (keypad) wanted.push('7', 'Cancella', 'spazio', 'Invio', 'Tastiera del telefono');
    for (const label of wanted) assert.ok(labels.includes(label), `${label} in ${labels}`);
    for (const control of reached) {
      assert.ok(control.label.length > 0, `a label for ${control.id}`);
      assert.ok(control.shows, `the focus shows on ${control.label}`);
    }
    await context.close();
  });
}

// The elements of `selector` whose text has a contrast below 4.5:1 with its background.
function poorContrast(page, selector) {
  return page.evaluate((selector) => {
    const rgb = (colour) => colour.match(/[\d.]+/g).map(Number);
    const luminance = ([r, g, b]) => {
      const linear = (c) => (c / 255 <= 0.03928 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
      return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    const background = (element) => {
      for (let e = element; e; e = e.parentElement) {
        const colour = rgb(getComputedStyle(e).backgroundColor);
        if (colour.length < 4 || colour[3] > 0) return colour;
      }
      return [255, 255, 255];
    };
    const found = [];
    for (const element of document.querySelectorAll(selector)) {
      const light = [luminance(rgb(getComputedStyle(element).color)), luminance(background(element))];
      const ratio = (Math.max(...light) + 0.05) / (Math.min(...light) + 0.05);
      if (ratio < 4.5) found.push(`${element.id || element.textContent.trim()}: ${ratio.toFixed(2)}`);
    }
    return found;
  }, selector);
}

test('text and controls keep a contrast of at least 4.5:1', { skip }, async () => {
  const context = await site.browser.newContext(devices['Pixel 7']);
  const { page } = await openProgram(context, site.address, 'urna');
  // The page as it looks at a key wait too: the status line and Tasto highlighted.
  await page.evaluate(() => {
    document.getElementById('stato').classList.add('atteso');
    document.querySelector('[data-tasto]').classList.add('atteso');
    document.getElementById('campo-modulo').hidden = false;
  });
  const poor = await poorContrast(page, 'h1, h2, p, label, button, #stato, #campo');
  assert.deepEqual(poor, []);
  await context.close();
});

test('the screen-reader switch turns the terminal\'s screen-reader mode on and off', { skip }, async () => {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 800 } });
  const { page } = await openProgram(context, site.address, 'urna');
  await until(page, 'scelta:');
  await page.check('#lettore');
  await page.waitForFunction(() =>
    document.querySelector('.xterm-accessibility-tree')?.textContent.includes('scelta:'));
  await page.uncheck('#lettore');
  await page.waitForSelector('.xterm-accessibility-tree', { state: 'detached' });
  await context.close();
});

// The view's controls, in the order Tab reaches them, up to the first one seen again.
async function tabThrough(page, count) {
  const reached = [];
  for (let i = 0; i < count; ++i) {
    await page.keyboard.press('Tab');
    const control = await focused(page);
    if (control === null) continue;
    reached.push(control);
  }
  return reached;
}

test('the results view: its controls reached by Tab, labelled, focus shown, text in contrast', { skip }, async () => {
  for (const colorScheme of ['light', 'dark']) {
    const context = await site.browser.newContext({ viewport: { width: 1400, height: 900 }, colorScheme });
    const { page } = await openProgram(context, site.address, 'urna');
    await feedResults(page);
    await page.focus('#risultati .proiettore');
    const reached = await tabThrough(page, 30);
    const labels = reached.map((control) => control.label);
    for (const wanted of ['Stampa', 'Scarica CSV: la popolazione', 'curva normale', 'Scarica grafico (PNG)',
      'Cerca un valore', 'Cerca']) {
      assert.ok(labels.includes(wanted), `${wanted} in ${labels}`);
    }
    // The graph and the tables' scrolled frames are reached too, by their names.
    assert.ok(labels.some((label) => label.startsWith('Distribuzione delle medie campionarie')), String(labels));
    for (const control of reached) {
      assert.ok(control.label.length > 0, `a label for ${control.id}`);
      assert.ok(control.shows, `the focus shows on ${control.label}`);
    }
    const texts = '#risultati h2, #risultati h3, #risultati h4, #risultati p, #risultati caption, ' +
      '#risultati th, #risultati td, #risultati label, #risultati button, #risultati figcaption';
    assert.deepEqual(await poorContrast(page, texts), [], colorScheme);
    await page.click('#risultati .proiettore');
    assert.deepEqual(await poorContrast(page, texts), [], `${colorScheme}, projector`);
    await context.close();
  }
});

// The terminal's frame: what it says the program does, and whether it is busy.
const frameState = (page) => page.evaluate((frame) => {
  const element = document.querySelector(frame);
  return { stato: element.dataset.stato, busy: element.getAttribute('aria-busy') };
}, FRAME);

// The rules' breaches axe-core finds on the page as it is now: rule, impact, where.
async function audit(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ path: axe });
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
    });
    return result.violations.map((v) => ({ rule: v.id, impact: v.impact,
      where: v.nodes.map((node) => `${node.target.join(' ')}: ${node.failureSummary}`) }));
  });
  return violations;
}

for (const { name, options } of screens) {
  test(`${name}: no breach of the WCAG 2.1 AA rules at the menu, a key wait and the graph`, { skip: skipAudit }, async () => {
    const context = await site.browser.newContext(options);
    const { page, errors } = await openProgram(context, site.address, 'urna');
    await until(page, 'scelta:');
    assert.deepEqual(await frameState(page), { stato: STATES.word, busy: 'false' }, 'at the menu');
    assert.deepEqual(await audit(page), [], 'at the menu');
    await converse(page, [['scelta:', '1'], ['N:', '4 1 2 3 4 3']]);
    await until(page, 'La varianza', { key: true });
    await page.waitForFunction(() => document.getElementById('stato').classList.contains('atteso'));
    assert.deepEqual(await frameState(page), { stato: STATES.key, busy: 'false' }, 'at a key wait');
    assert.deepEqual(await audit(page), [], 'at a key wait');
    await page.keyboard.press('Enter');
    await converse(page, [
      ['scelta:', '2'],
      ['Premi un pulsante', { key: 'Enter' }],
      ['Tabella variaze', { key: 'Enter' }],
      ['Tabella variaze', { key: 'Enter' }],
      ['scelta:', '4'],
    ]);
    await page.waitForSelector('#schermo-grafico:not([hidden])');
    assert.deepEqual(await audit(page), [], 'with the graph open');
    assert.deepEqual(errors, []);
    await context.close();
  });
}
