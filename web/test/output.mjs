// The page's output queue, in headless Chromium: for a table of outputs, a terminal fed through
// the queue (which drops what would scroll past the scrollback) ends with the same cells,
// wrapped lines and cursor as a terminal that drew every byte, and the queue dropped output
// where the rule allows it and nowhere else.
// Usage: node --test web/test/output.mjs   (SITE, CHROMIUM: as in browser.mjs)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { openProgram, skip, startBrowser } from './browser.mjs';

let site;
let page;
before(async () => {
  if (skip) return;
  site = await startBrowser();
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 800 } });
  // The options the page makes its terminal with, recorded from outside as xterm.js arrives.
  await context.addInitScript(() => {
    let made;
    Object.defineProperty(window, 'Terminal', {
      configurable: true,
      get: () => made,
      set: (Terminal) => {
        made = class extends Terminal {
          constructor(options) {
            super(options);
            window.terminalOptions ??= options;
          }
        };
      },
    });
  });
  ({ page } = await openProgram(context, site.address, 'urna'));
});
after(async () => site?.close());

const CLEAR = '\x1b[H\x1b[2J';
const range = (count, line) => Array.from({ length: count }, (_, i) => line(i)).join('');
const row = (i) => `${String(i).padStart(8)} ${(Math.sqrt(i + 1)).toFixed(6).padStart(12)} ${(i % 97) / 97}\n`;
const table = (count, from = 0) => range(count, (i) => row(from + i));
// The progress bar as the programs draw it: its own line below the text, then erased.
const bar = (percent) => `\r[${'#'.repeat(percent / 2)}${'.'.repeat(50 - percent / 2)}] ${percent}%\x1b[K`;
const progress = 'Calcolo dei campioni' + '\n' + [0, 20, 40, 60, 80, 100].map(bar).join('') +
  '\r\x1b[K\x1b[A\x1b[21G';
const wide = (i) => `${'x'.repeat(i % 3 === 0 ? 79 : i % 7)}漢字テスト città perché € ${i}\n`;
const long = (i) => `${String(i).padStart(6)} ${'media '.repeat(30)}fine\n`;

// [name, output, whether some of it may be dropped, bytes per write]
const cases = [
  ['a long plain table', table(20000), true, 65536],
  ['a clear screen in the middle', table(9000) + CLEAR + '\tmenu\n\tscelta: 2\n' + table(7000, 9000), true, 65536],
  ['a clear screen near the end', table(12000) + CLEAR + '\n\t1.inserisci i valori\n\tscelta: ', true, 4093],
  ['the progress bar and its erasing line', progress + table(6000) + progress + table(6000) + progress, true, 4093],
  ['wide UTF-8 text, split anywhere', range(8000, wide), true, 7],
  ['lines longer than 80 columns', range(7000, long), true, 65536],
  ['cursor moves and erasures between tables',
    table(6000) + '\x1b[10;5Hqui\x1b[3A\x1b[2Cla\x1b[1K\x1b[5Ggiù\x1b[0J' + table(5500) + '\x1b[2;1H\x1b[2K', true, 65536],
  ['carriage returns, tabs and backspaces', range(9000, (i) => `a\tb\tc${i}\rX\b\bY\n`), true, 65536],
  ['colours and a title within a table, kept',
    table(7000) + '\x1b[31mrosso\x1b[0m\n' + table(3000) + '\x1b]0;titolo\x07' + table(7000), true, 4093],
  ['a colour set within a table, kept on', table(7000) + '\x1b[44;33m' + table(7000), true, 65536],
  ['the cursor hidden and shown, the alternate screen', '\x1b[?25l' + table(6000) + '\x1b[?1049h' +
    table(6000) + '\x1b[?1049l\x1b[?25h' + table(6000), true, 65536],
  ['reverse wraparound: nothing dropped', '\x1b[?45h' + range(8000, (i) => `${i}\b\b\b\b\b\bX\n`), false, 65536],
  ['a scroll region: nothing dropped', '\x1b[5;20r' + table(8000), false, 65536],
  ['a C1 control: nothing dropped', 'a\u0085b\n' + table(8000), false, 65536],
  ['a table shorter than the scrollback: nothing dropped', table(4000), false, 65536],
  ['no line feed at the end', table(12000) + 'riga senza fine', true, 65536],
];

test('the terminal ends the same with output dropped as with every byte drawn', { skip }, async () => {
  const results = await page.evaluate(async (cases) => {
    const { OutputQueue } = await import('./output.js');
    const model = window.terminalOptions;
    const make = () => {
      const host = document.createElement('div');
      document.body.append(host);
      const terminal = new window.Terminal({
        cols: model.cols, rows: model.rows,
        scrollback: model.scrollback, convertEol: model.convertEol,
        scrollOnEraseInDisplay: model.scrollOnEraseInDisplay,
      });
      terminal.open(host);
      return { terminal, host };
    };
    // Everything the buffer holds: each line's cells (character, width, colours, attributes)
    // and whether it continues the line above, with the cursor and the active buffer.
    const snapshot = (terminal) => {
      const buffer = terminal.buffer.active;
      const lines = [];
      for (let y = 0; y < buffer.length; ++y) {
        const line = buffer.getLine(y);
        let cells = `${line.isWrapped ? '+' : ' '}`;
        for (let x = 0; x < terminal.cols; ++x) {
          const cell = line.getCell(x);
          cells += `${cell.getChars() || ' '}${cell.getWidth()}${cell.getFgColorMode()}.${cell.getFgColor()}.` +
            `${cell.getBgColorMode()}.${cell.getBgColor()}.${cell.isBold()}${cell.isInverse()}|`;
        }
        lines.push(cells);
      }
      return { lines, type: buffer.type, x: buffer.cursorX, y: buffer.cursorY, base: buffer.baseY };
    };
    const encoder = new TextEncoder();
    const found = [];
    for (const [name, output, , size] of cases) {
      const bytes = encoder.encode(output);
      const chunks = [];
      for (let i = 0; i < bytes.length; i += size) chunks.push(bytes.slice(i, i + size));
      const whole = make();
      await new Promise((resolve) => {
        chunks.forEach((chunk, i) => whole.terminal.write(chunk, i === chunks.length - 1 ? resolve : undefined));
      });
      const queued = make();
      let shown = 0;
      const queue = new OutputQueue(queued.terminal, (count) => (shown += count));
      await new Promise((resolve) => {
        const check = setInterval(() => {
          if (shown === bytes.length) {
            clearInterval(check);
            resolve();
          }
        }, 5);
        for (const chunk of chunks) queue.push(chunk);
      });
      // The last piece counts as shown once parsed; a write after it is parsed after it.
      await new Promise((resolve) => queued.terminal.write('', resolve));
      const [a, b] = [snapshot(whole.terminal), snapshot(queued.terminal)];
      let differs = null;
      for (let y = 0; y < Math.max(a.lines.length, b.lines.length) && differs === null; ++y) {
        if (a.lines[y] !== b.lines[y]) differs = { y, whole: a.lines[y]?.slice(0, 300), queued: b.lines[y]?.slice(0, 300) };
      }
      found.push({
        name, dropped: queue.dropped, bytes: bytes.length, differs, longer: queue.overflowed(),
        whole: { ...a, lines: a.lines.length }, queued: { ...b, lines: b.lines.length },
      });
      whole.terminal.dispose();
      queued.terminal.dispose();
      whole.host.remove();
      queued.host.remove();
    }
    return found;
  }, cases);
  for (const [index, [name, , drops]] of cases.entries()) {
    const result = results[index];
    assert.equal(result.differs, null, `${name}: the first line that differs ${JSON.stringify(result.differs)}`);
    assert.deepEqual(result.queued, result.whole, `${name}: cursor and buffer`);
    assert.equal(result.dropped > 0, drops, `${name}: ${result.dropped} of ${result.bytes} bytes dropped`);
    if (drops) assert.ok(result.longer, `${name}: the queue knows the dialogue was longer`);
  }
});
