#!/usr/bin/env bash
# Builds the browser version: both programs in WebAssembly (Emscripten, build-web/), the page's
# packages (npm ci), and the static site in build-web/site, ready for web/serve.mjs (and for
# any static web space: `cmake --build build-web --target zip` packs it).
# Usage: web/build.sh [--all]   (--all builds the test programs too)  Extra CMake options: CMAKE_ARGS.
set -euo pipefail
cd "$(dirname "$0")/.."
build="build-web"
site=$build/site

# shellcheck disable=SC2086
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release ${CMAKE_ARGS:-} >/dev/null
if [ "${1:-}" = "--all" ]; then
  cmake --build "$build" -j"${JOBS:-6}"
else
  cmake --build "$build" -j"${JOBS:-6}" --target urna scelta
fi

(cd web && npm ci --no-audit --no-fund --loglevel=error)
cmake --build "$build" --target site >/dev/null
echo "page built in $site: node web/serve.mjs serves it"
