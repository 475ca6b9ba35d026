#!/usr/bin/env node
// Serves the built page (build-web/site) on localhost with the cross-origin isolation headers
// that shared memory needs in a browser. Usage: node web/serve.mjs [folder] [port]
// Imported, it also serves a folder without them, as a plain web space does.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
  '.map': 'application/json',
};

// The isolation headers, as web/isolation-headers.txt lists them: `Name: value` lines.
const ISOLATION = Object.fromEntries(
  fs.readFileSync(path.join(here, 'isolation-headers.txt'), 'utf8').split('\n')
    .filter((line) => line && !line.startsWith('#'))
    .map((line) => /^([^:]+): (.*)$/.exec(line).slice(1)),
);

// A server of the files under `root`, with the isolation headers or (isolated: false) without.
export function staticServer(root, { isolated = true } = {}) {
  return http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      // A malformed address is the asker's fault, not a reason for the server to stop.
      response.writeHead(400, { 'Content-Type': 'text/plain' }).end('indirizzo non valido\n');
      return;
    }
    let file = path.join(root, name);
    if (!file.startsWith(root + path.sep) && file !== root) {
      response.writeHead(403).end();
      return;
    }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('non trovato\n');
        return;
      }
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
        ...(isolated ? ISOLATION : {}),
        'Cache-Control': 'no-cache',
      });
      response.end(body);
    });
  });
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const root = path.resolve(process.argv[2] ?? path.join(here, '..', 'build-web', 'site'));
  const port = Number(process.argv[3] ?? process.env.PORT ?? 8080);
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`${root} holds no built page: run web/build.sh first`);
    process.exit(1);
  }
  const server = staticServer(root);
  server.listen(port, '127.0.0.1', () => {
    console.log(`urna e scelta: http://localhost:${server.address().port}/  (Ctrl-C to stop)`);
  });
}
