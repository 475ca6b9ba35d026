// The browser build's own --help: the lines that differ from platform to platform are the
// page's, not another platform's. Needs the browser build's programs (PROGRAM_DIR, default
// build-web/bin).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const folder = path.resolve(process.env.PROGRAM_DIR ?? path.join(here, '..', '..', 'build-web', 'bin'));

// What the program writes for the given arguments, and its exit status.
async function run(program, args) {
  const create = createRequire(import.meta.url)(path.join(folder, `${program}.js`));
  let output = '';
  const decoder = new TextDecoder();
  const status = await new Promise((resolve) => {
    create({
      host: {
        terminal: false,
        read: () => -1,
        write: (bytes) => {
          output += decoder.decode(bytes, { stream: true });
          return true;
        },
      },
      arguments: args,
      wasmBinary: fs.readFileSync(path.join(folder, `${program}.wasm`)),
      onExit: resolve,
      // The end of the program is not the end of node's process.
      quit: (code, toThrow) => {
        throw toThrow;
      },
    });
  });
  return { output, status };
}

test('UrnaHelpTellsWhereTheGraphOpensInThePage', async () => {
  const { output, status } = await run('urna', ['--help']);
  assert.equal(status, 0);
  assert.match(output, /^urna - /);
  // The graph's lines come right after the menu, before how entries are typed.
  assert.ok(
    output.includes(
      'C(N, n).\n\nIl grafico copre la pagina, grande quanto la pagina permette; un tasto o un\n' +
        'clic riporta al menu.\n\nOgni dato è una parola',
    ),
    output,
  );
  assert.ok(output.includes('Nella pagina le lettere accentate sono scritte in UTF-8.\n'), output);
  for (const elsewhere of ['SDL2', 'Windows', 'Linux', 'terminale;']) {
    assert.ok(!output.includes(elsewhere), `the page's help names ${elsewhere}`);
  }
});
