// The JavaScript linter's rules for the page, its workers, its tools and its tests: the
// recommended set, with each file's globals (a module in the page, a classic script, a
// worker, a service worker, node).
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['node_modules/**'] },
  js.configs.recommended,
  {
    files: ['*.js'],
    // The page's modules also see what its classic scripts define (index.html loads them first).
    languageOptions: {
      sourceType: 'module',
      globals: {
        ...globals.browser, Terminal: 'readonly', InputChannel: 'readonly', PostedChannel: 'readonly',
        readyToRun: 'readonly',
      },
    },
  },
  {
    // Classic scripts: loaded by a script tag or importScripts, sharing their top level.
    files: ['channel.js', 'isolation.js', 'node_no_fetch.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser, ...globals.node } },
  },
  {
    files: ['worker.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.worker, InputChannel: 'readonly', PostedChannel: 'readonly' },
    },
  },
  {
    // Put ahead of the programs of the build without shared memory, inside their factory.
    files: ['asyncify.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { Module: 'readonly', Asyncify: 'readonly', exit: 'readonly', ExitStatus: 'readonly' },
    },
  },
  {
    // The results view's reader, a module worker of its own.
    files: ['risultati-lettore.js'],
    languageOptions: { sourceType: 'module', globals: globals.worker },
  },
  {
    files: ['sw.js'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
  {
    files: ['*.mjs', 'test/**/*.mjs', 'bench/**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
  },
];
