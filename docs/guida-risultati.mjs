#!/usr/bin/env node
// Takes again the pictures of the guide's chapter on the results view from the real page: urna
// in headless Chromium with the population 1 2 3 4 and samples of 2, on a desktop and on a
// phone. Needs the built site (web/build.sh) and Chromium; writes docs/guida-risultati*.png.
// Usage: node docs/guida-risultati.mjs   (SITE, CHROMIUM: as for the page tests)
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { devices } from '../web/node_modules/playwright-core/index.mjs';

import { converse, openProgram, skip, startBrowser, until } from '../web/test/browser.mjs';

const docs = path.dirname(fileURLToPath(import.meta.url));
if (skip) {
  console.error(skip);
  process.exit(1);
}

// Choices 1 and 2 of the exercise, then back at the menu.
async function exercise(page) {
  await converse(page, [['scelta:', '1'], ['N:', '4'], ['n1:', '1 2 3 4'], ['la dimensione dei campioni', '2'],
    ['La varianza', { key: 'Space' }], ['scelta:', '2'], ['Premi un pulsante', { key: 'Space' }],
    ['Tabella variaze', { key: 'Space' }], ['Tabella variaze', { key: 'Space' }]]);
  await until(page, 'scelta:');
  await page.locator('[data-prova="con-ripetizione"]').waitFor({ state: 'attached' });
}

// Taps the point of the mean `value` (a tick of the x axis: 3 or 3,0) on the run's
// graph.
async function choosePoint(page, value) {
  const chart = page.locator('[data-prova="con-ripetizione"] .grafico-area');
  await chart.scrollIntoViewIfNeeded();
  const box = await chart.boundingBox();
  const x = await chart.evaluate((area, value) => Number([...area.querySelectorAll('text.asse-x')]
    .find((t) => Number(t.textContent.replace(',', '.')) === value).getAttribute('x')), value);
  await page.touchscreen.tap(box.x + x, box.y + box.height * 0.6);
}

const site = await startBrowser();
try {
  const shot = async (page, name, options = {}) => {
    await page.screenshot({ path: path.join(docs, name), ...options });
    console.log(`docs/${name}`);
  };
  {
    const context = await site.browser.newContext({ viewport: { width: 1600, height: 1000 }, colorScheme: 'light' });
    const { page } = await openProgram(context, site.address, 'urna');
    await exercise(page);
    await page.locator('#risultati').evaluate((view) => {
      const run = view.querySelector('[data-prova="con-ripetizione"]');
      view.scrollTop += run.getBoundingClientRect().top - view.getBoundingClientRect().top;
    });
    await shot(page, 'guida-risultati.png');
    // The samples of the mean 2.5, after a click on its point.
    const chart = page.locator('[data-prova="con-ripetizione"] .grafico-area');
    await chart.focus();
    await page.keyboard.press('Home');
    for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Enter');
    await page.locator('.filtro:has-text("Campioni con media 2,5")').waitFor();
    const samples = page.locator('[data-prova="con-ripetizione"] .campioni');
    await samples.scrollIntoViewIfNeeded();
    await samples.screenshot({ path: path.join(docs, 'guida-risultati-campioni.png') });
    console.log('docs/guida-risultati-campioni.png');
    await context.close();
  }
  {
    const context = await site.browser.newContext({ ...devices['Pixel 7'], colorScheme: 'dark' });
    const { page } = await openProgram(context, site.address, 'urna');
    await exercise(page);
    await page.tap('#scheda-risultati');
    await page.waitForTimeout(300); // the graph drawn again at the size it has now
    await choosePoint(page, 3);
    const chart = page.locator('[data-prova="con-ripetizione"] .grafico-area');
    await chart.evaluate((area) => area.scrollIntoView({ block: 'center' }));
    await shot(page, 'guida-risultati-telefono.png');
    await context.close();
  }
} finally {
  await site.close();
}
