// The page's terminal end to end but for the browser: keys typed through the line discipline
// into the WebAssembly console, against the words and key presses the program gets and what
// the screen echoes. Needs the browser build's probe (PROBE_DIR, default build-web/bin).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

import { LineDiscipline } from '../tty.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const folder = path.resolve(process.env.PROBE_DIR ?? path.join(here, '..', '..', 'build-web', 'bin'));
const decoder = new TextDecoder();

// Runs the probe with the given reads ("w" a word, "k" a key) while a person types `keys`,
// one at a time, each only when the program waits for input and has nothing left to read.
async function typeInto(reads, keys) {
  const create = createRequire(import.meta.url)(path.join(folder, 'page_console_probe.js'));
  let pending = [];
  let keyMode = false;
  let ended = false;
  let output = '';
  let echo = '';
  const tty = new LineDiscipline({
    echo: (text) => (echo += text),
    deliver: (bytes) => pending.push(...bytes),
    interrupt: () => (ended = true),
    end: () => (ended = true),
  });
  const remaining = [...keys];
  const host = {
    terminal: true,
    read(buffer, milliseconds) {
      // A wait with a time limit is the tail of one key press: the next key is not typed yet.
      while (pending.length === 0 && milliseconds < 0 && remaining.length > 0 && !ended) {
        tty.type(remaining.shift(), keyMode);
      }
      if (pending.length === 0) return milliseconds < 0 ? -1 : 0;
      const count = Math.min(buffer.length, pending.length);
      buffer.set(pending.slice(0, count));
      pending = pending.slice(count);
      return count;
    },
    write: (bytes) => {
      output += decoder.decode(bytes);
      return true;
    },
    columns: () => 80,
    rows: () => 25,
    keyMode(on) {
      keyMode = on;
      if (on) tty.flush();
    },
  };
  await new Promise((resolve) => {
    create({
      host,
      arguments: reads,
      wasmBinary: fs.readFileSync(path.join(folder, 'page_console_probe.wasm')),
      onExit: resolve,
      // The end of the program is not the end of node's process.
      quit: (status, toThrow) => {
        throw toThrow;
      },
    });
  });
  return { got: output.trimEnd().split('\n'), echo };
}

const cases = [
  { name: 'EnterEndsTheWord', reads: ['w'], keys: ['1', '2', '\r'],
    got: ['word 12'], echo: '12\r\n' },
  { name: 'BackspaceEditsTheLine', reads: ['w'], keys: ['1', '3', '\x7f', '2', '\r'],
    got: ['word 12'], echo: '13\b \b2\r\n' },
  { name: 'BackspaceOnAnEmptyLineDoesNothing', reads: ['w'], keys: ['\x7f', '5', '\r'],
    got: ['word 5'], echo: '5\r\n' },
  { name: 'BackspaceTakesAWholeAccentedLetter', reads: ['w'], keys: ['5', 'è', '\x7f', '\r'],
    got: ['word 5'], echo: '5è\b \b\r\n' },
  { name: 'AccentsReachTheProgramInUtf8', reads: ['w'], keys: ['è', 'à', '\r'],
    got: ['word èà'], echo: 'èà\r\n' },
  { name: 'SeveralWordsOnALineAnswerSeveralReads', reads: ['w', 'w', 'w'],
    keys: ['4 1', '\t2', '\r'], got: ['word 4', 'word 1', 'word 2'], echo: '4 1 2\r\n' },
  { name: 'CtrlUErasesTheLine', reads: ['w'], keys: ['1', '2', '\x15', '3', '\r'],
    got: ['word 3'], echo: '12\b \b\b \b3\r\n' },
  { name: 'CtrlWErasesTheLastWord', reads: ['w', 'w'], keys: ['1 22', '\x17', '3', '\r'],
    got: ['word 1', 'word 3'], echo: '1 22\b \b\b \b3\r\n' },
  { name: 'CursorKeysDoNothingToALine', reads: ['w'], keys: ['\x1b[A', '7', '\x1b[D', '\r'],
    got: ['word 7'], echo: '7\r\n' },
  { name: 'KeyWaitTakesOneKeyUnechoedAndNoWord', reads: ['w', 'k', 'w'],
    keys: ['4 5\r', 'x', '6\r'], got: ['word 4', 'key', 'word 5'], echo: '4 5\r\n' },
  { name: 'ArrowIsOneKey', reads: ['k', 'w'], keys: ['\x1b[A', '7\r'],
    got: ['key', 'word 7'], echo: '7\r\n' },
  { name: 'AccentedLetterIsOneKey', reads: ['k', 'w'], keys: ['è', '7\r'],
    got: ['key', 'word 7'], echo: '7\r\n' },
  { name: 'EscapeAloneIsOneKey', reads: ['k', 'w'], keys: ['\x1b', '7\r'],
    got: ['key', 'word 7'], echo: '7\r\n' },
  { name: 'EndOfInputEndsAWord', reads: ['w', 'w'], keys: ['1\r'],
    got: ['word 1', 'ended'], echo: '1\r\n' },
  { name: 'EndOfInputEndsAKeyWait', reads: ['k'], keys: [], got: ['ended'], echo: '' },
  { name: 'CtrlDOnAnEmptyLineEndsTheInput', reads: ['w'], keys: ['\x04'],
    got: ['ended'], echo: '' },
  { name: 'CtrlDWithinALineHandsItOver', reads: ['w', 'w'], keys: ['12', '\x04', '3\r'],
    got: ['word 123', 'ended'], echo: '123\r\n' },
  { name: 'CtrlCEndsTheProgram', reads: ['w', 'k'], keys: ['1', '\x03'],
    got: ['ended'], echo: '1^C' },
];

for (const c of cases) {
  test(c.name, async () => {
    const { got, echo } = await typeInto(c.reads, c.keys);
    assert.deepEqual(got, c.got);
    assert.equal(echo, c.echo);
  });
}
