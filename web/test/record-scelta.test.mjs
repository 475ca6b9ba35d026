// scelta's record in the page against the native export: every seed dialogue of the fuzz
// corpus typed to scelta in WebAssembly, with a host that takes the record as the worker does,
// and to the Linux scelta with --esporta; every file the same bytes, the decision table's
// doubles included. Needs the browser build (SCELTA_WEB_DIR, default build-web/bin) and the
// Linux program (SCELTA_LINUX, default build/bin/scelta).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, '..', '..');
const webDir = path.resolve(process.env.SCELTA_WEB_DIR ?? path.join(root, 'build-web', 'bin'));
const linux = path.resolve(process.env.SCELTA_LINUX ?? path.join(root, 'build', 'bin', 'scelta'));
const seeds = path.join(root, 'tests', 'fuzz', 'corpus', 'scelta');

// The files of one run in WebAssembly, as the page would keep them: the latest whole file of
// each name, a discarded one gone; and the calls in order.
async function webRecord(input) {
  const create = createRequire(import.meta.url)(path.join(webDir, 'scelta.js'));
  const bytes = Buffer.from(input);
  let at = 0;
  const chunks = new Map();
  const files = new Map();
  const calls = [];
  const host = {
    terminal: false,
    read(buffer) {
      if (at === bytes.length) return -1;
      const count = Math.min(buffer.length, bytes.length - at);
      buffer.set(bytes.subarray(at, at + count));
      at += count;
      return count;
    },
    write: () => true,
    results(name, chunk, last) {
      assert.ok(chunk instanceof Uint8Array);
      if (!chunks.has(name)) chunks.set(name, []);
      chunks.get(name).push(Buffer.from(chunk));
      if (!last) return;
      files.set(name, Buffer.concat(chunks.get(name)));
      chunks.delete(name);
      calls.push(`file ${name}`);
    },
    resultsDiscard(name) {
      files.delete(name);
      calls.push(`discard ${name}`);
    },
    resultsDone: () => calls.push('done'),
  };
  await new Promise((resolve) => {
    create({
      host,
      arguments: [],
      wasmBinary: fs.readFileSync(path.join(webDir, 'scelta.wasm')),
      onExit: resolve,
      quit: (status, toThrow) => {
        throw toThrow;
      },
    });
  });
  assert.equal(chunks.size, 0, 'every file ended');
  return { files, calls };
}

function nativeRecord(input) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'scelta-record-'));
  try {
    execFileSync(linux, ['--esporta', folder], { input, stdio: ['pipe', 'ignore', 'inherit'] });
    const files = new Map();
    for (const name of fs.readdirSync(folder)) files.set(name, fs.readFileSync(path.join(folder, name)));
    return files;
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

for (const name of fs.readdirSync(seeds).sort()) {
  test(`RecordScelta.${name}`, async () => {
    const input = fs.readFileSync(path.join(seeds, name));
    const web = await webRecord(input);
    const native = nativeRecord(input);
    assert.deepEqual([...web.files.keys()].sort(), [...native.keys()].sort());
    for (const [file, bytes] of native) assert.ok(web.files.get(file).equals(bytes), `${file} differs`);
    if (native.size) assert.equal(web.calls.at(-1), 'done');
  });
}
