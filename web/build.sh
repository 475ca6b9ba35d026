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
cp web/node_modules/@xterm/xterm/lib/xterm.js web/node_modules/@xterm/xterm/css/xterm.css \
  "$site/xterm/"
cp "$build"/bin/urna.js "$build"/bin/urna.wasm "$build"/bin/scelta.js "$build"/bin/scelta.wasm \
  "$site/"
# The users' guide beside the page, where cmark-gfm can make it.
if cmake --build "$build" --target guida >/dev/null 2>&1; then
  cp -r "$build/doc" "$site/guida"
else
  echo "no users' guide (it needs cmark-gfm): the page's link to it leads nowhere"
fi
echo "page built in $site: node web/serve.mjs serves it"
