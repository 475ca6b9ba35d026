#!/usr/bin/env node
// Takes again the picture of the guide's exercise on sensitivity from the real page: scelta in
// headless Chromium with two events and the three alternatives of the exercise, a problem of
// maximum at level 1. Needs the built site (web/build.sh) and Chromium; writes
// docs/guida-scelta-sensibilita.png.
// Usage: node docs/guida-scelta-risultati.mjs   (SITE, CHROMIUM: as for the page tests)
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { converse, openProgram, skip, startBrowser, until } from '../web/test/browser.mjs';

const docs = path.dirname(fileURLToPath(import.meta.url));
if (skip) {
  console.error(skip);
  process.exit(1);
}

const site = await startBrowser();
try {
  const context = await site.browser.newContext({ viewport: { width: 1600, height: 1000 }, colorScheme: 'light' });
  const { page } = await openProgram(context, site.address, 'scelta');
  await converse(page, [
    ['scelta:', '1'], ['N:', '2'], ['p(1):', '0.5'], ['p(2):', '0.5'], ['N:', '3'],
    ['Alternativa 1 =', '100'], ['Alternativa 2 =', '60'], ['Alternativa 3 =', '90'],
    ['Alternativa 1 =', '-20'], ['Alternativa 2 =', '40'], ['Alternativa 3 =', '0'],
    ['Scarto=', { key: 'Space' }], ['scelta:', '2'], ['rischio', '1'],
  ]);
  await until(page, 'Per il terzo criterio', { key: true });
  const part = page.locator('#risultati [data-prova="sensibilita"]');
  await part.waitFor({ state: 'attached' });
  await page.locator('#risultati').evaluate((view) => {
    const shown = view.querySelector('[data-prova="sensibilita"]');
    view.scrollTop += shown.getBoundingClientRect().top - view.getBoundingClientRect().top;
  });
  const chart = part.locator('.grafico-area');
  await chart.focus();
  await page.keyboard.press('ArrowRight');
  await page.screenshot({ path: path.join(docs, 'guida-scelta-sensibilita.png') });
  console.log('docs/guida-scelta-sensibilita.png');
  await context.close();
} finally {
  await site.close();
}
