#!/usr/bin/env node
// Runs the WebAssembly build of urna or scelta under node on standard input and output, as
// the native programs run on a pipe: no terminal, no key waits, no graphics screen.
// Usage: node web/run.mjs urna|scelta [folder of urna.js and urna.wasm]
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const [program, folder = path.join(here, '..', 'build-web', 'bin')] = process.argv.slice(2);
if (!/^[a-z]+$/.test(program ?? '') || !fs.existsSync(path.resolve(folder, `${program}.js`))) {
  console.error('usage: node web/run.mjs urna|scelta [folder]');
  process.exit(2);
}

const pause = new Int32Array(new SharedArrayBuffer(4));
function sleep(milliseconds) {
  Atomics.wait(pause, 0, 0, milliseconds);
}

const host = {
  terminal: false,
  read(buffer) {
    for (;;) {
      try {
        const count = fs.readSync(0, buffer, 0, buffer.length, null);
        return count > 0 ? count : -1;
      } catch (error) {
        if (error.code === 'EAGAIN') {
          sleep(5);
          continue;
        }
        if (error.code === 'EOF') return -1;
        throw error;
      }
    }
  },
  write(bytes) {
    let done = 0;
    while (done < bytes.length) {
      try {
        done += fs.writeSync(1, bytes, done, bytes.length - done);
      } catch (error) {
        if (error.code === 'EAGAIN') {
          sleep(5);
          continue;
        }
        return false; // the reader has gone
      }
    }
    return true;
  },
};

const create = createRequire(import.meta.url)(path.resolve(folder, `${program}.js`));
create({
  host,
  arguments: [], // node's own command line is not the program's
  wasmBinary: fs.readFileSync(path.resolve(folder, `${program}.wasm`)),
  // The character set follows the locale's variables, as for the native programs.
  preRun: [
    (module) => {
      for (const name of ['LC_ALL', 'LC_CTYPE', 'LANG']) module.ENV[name] = process.env[name];
    },
  ],
  onExit: (status) => {
    process.exitCode = status;
  },
});
