// The page's record against the native export: the same dialogue typed to each program in
// WebAssembly, with a host that takes the record as the worker does, and to the Linux program
// with --esporta; every file the same bytes (scelta's decision table's doubles included): urna
// over a table of dialogues, scelta over every seed dialogue of the fuzz corpus. Needs the
// browser build (WEB_DIR, default build-web/bin) and the Linux programs (LINUX_DIR, default
// build/bin).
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
const webDir = path.resolve(process.env.WEB_DIR ?? path.join(root, 'build-web', 'bin'));
const linuxDir = path.resolve(process.env.LINUX_DIR ?? path.join(root, 'build', 'bin'));

// Both runs of one dialogue give the same files, byte for byte.
async function sameRecords(program, input) {
  const web = await webRecord(program, input);
  const native = nativeRecord(program, input);
  assert.deepEqual([...web.files.keys()].sort(), [...native.keys()].sort());
  for (const [name, bytes] of native) assert.ok(web.files.get(name).equals(bytes), `${name} differs`);
  if (native.size) assert.equal(web.calls.at(-1), 'done');
  return native;
}

// The files of one run in WebAssembly, as the page would keep them: the latest whole file of
// each name, a discarded one gone; and the calls in order.
async function webRecord(program, input) {
  const create = createRequire(import.meta.url)(path.join(webDir, `${program}.js`));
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
      wasmBinary: fs.readFileSync(path.join(webDir, `${program}.wasm`)),
      onExit: resolve,
      quit: (status, toThrow) => {
        throw toThrow;
      },
    });
  });
  assert.equal(chunks.size, 0, 'every file ended');
  return { files, calls };
}

function nativeRecord(program, input) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), `${program}-record-`));
  try {
    execFileSync(path.join(linuxDir, program), ['--esporta', folder], { input, stdio: ['pipe', 'ignore', 'inherit'] });
    const files = new Map();
    for (const name of fs.readdirSync(folder)) files.set(name, fs.readFileSync(path.join(folder, name)));
    return files;
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

const roots = Array.from({ length: 30 }, (_, i) => Math.sqrt(i + 1).toFixed(6)).join(' ');
const cases = [
  { name: 'SeedBothChoices', input: '1 4 1 2 3 4 2 2\n\n\n3\n\n\n5\n' },
  { name: 'NegativeAndDecimals', input: '1 5 -3 -1.5 0 2.25 7 3 2\n\n\n3\n\n\n5\n' },
  // 810,000 samples: the first 1,000 listed, tables of many rows in many chunks.
  { name: 'ManySamplesInChunks', input: `1 30 ${roots} 4 2\n\n\n5\n`, large: 'medie-con-ripetizione.csv' },
  { name: 'ANewPopulationDiscards', input: '1 4 1 2 3 4 2 2\n\n\n1 4 5 6 7 8 2\n\n5\n' },
];

for (const c of cases) {
  test(`Record.${c.name}`, async () => {
    const native = await sameRecords('urna', c.input);
    assert.ok(native.size > 0);
    if (c.large) assert.ok(native.get(c.large).length > 1 << 17, `${c.large} is large`);
  });
}

const seeds = path.join(root, 'tests', 'fuzz', 'corpus', 'scelta');
for (const name of fs.readdirSync(seeds).sort()) {
  test(`RecordScelta.${name}`, () => sameRecords('scelta', fs.readFileSync(path.join(seeds, name))));
}
