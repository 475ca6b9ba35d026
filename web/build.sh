#!/usr/bin/env bash
# Builds the browser version: both programs in WebAssembly (Emscripten, build-web/), the page's
# packages (npm ci), and the static site in build-web/site, ready for web/serve.mjs.
# Usage: web/build.sh [--all]   (--all builds the test programs too)  Extra CMake options: CMAKE_ARGS.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-web
site=$build/site

# shellcheck disable=SC2086
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release ${CMAKE_ARGS:-} >/dev/null
if [ "${1:-}" = "--all" ]; then
  cmake --build "$build" -j"${JOBS:-6}"
else
  cmake --build "$build" -j"${JOBS:-6}" --target urna scelta
fi

(cd web && npm ci --no-audit --no-fund --loglevel=error)

rm -rf "$site"
mkdir -p "$site/xterm"
cp web/index.html web/style.css web/page.js web/tty.js web/channel.js web/worker.js "$site/"
cp web/keypad.js web/layout.js web/save.js "$site/"
cp web/node_modules/@xterm/xterm/lib/xterm.js web/node_modules/@xterm/xterm/css/xterm.css \
  "$site/xterm/"
cp "$build"/bin/urna.js "$build"/bin/urna.wasm "$build"/bin/scelta.js "$build"/bin/scelta.wasm \
  "$site/"
echo "page built in $site: node web/serve.mjs serves it"
