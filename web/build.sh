#!/usr/bin/env bash
# Builds the browser version: both programs in WebAssembly (Emscripten, build-web/, and for a
# page without shared memory build-web-asyncify/), the page's
# packages (npm ci), and the static site in build-web/site, ready for web/serve.mjs (and for
# any static web space: `cmake --build build-web --target zip` packs it).
# Usage: web/build.sh [--all]   (--all builds the test programs too)  Extra CMake options: CMAKE_ARGS.
set -euo pipefail
cd "$(dirname "$0")/.."
build="build-web"
site=$build/site

# The programs once more for a page without shared memory (Asyncify), which the site keeps
# apart and loads only where it has to.
asyncify="build-web-asyncify"

# shellcheck disable=SC2086
emcmake cmake -S . -B "$asyncify" -DCMAKE_BUILD_TYPE=Release -DWEB_ASYNCIFY=ON ${CMAKE_ARGS:-} >/dev/null
cmake --build "$asyncify" -j"${JOBS:-6}" --target urna scelta
# shellcheck disable=SC2086
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DWEB_ASYNCIFY_PROGRAMS="$PWD/$asyncify/bin" ${CMAKE_ARGS:-} >/dev/null
if [ "${1:-}" = "--all" ]; then
  cmake --build "$build" -j"${JOBS:-6}"
else
  cmake --build "$build" -j"${JOBS:-6}" --target urna scelta
fi

(cd web && npm ci --no-audit --no-fund --loglevel=error)
cmake --build "$build" --target site >/dev/null
echo "page built in $site: node web/serve.mjs serves it"
