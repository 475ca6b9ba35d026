#!/usr/bin/env bash
# CI stage for the browser: builds both programs and the platform-neutral suite in WebAssembly
# with Emscripten (warnings are errors), runs the suite under node, compares piped runs under
# node with the Linux programs byte for byte over every seed dialogue of the fuzz corpus,
# makes the site's archive and checks what it holds, and drives the page in headless Chromium
# (served as by its own server, by a plain web space, offline, and from the unpacked archive),
# then in every engine Debian ships (.ci/engines.sh).
# The Linux programs are taken from LINUX_BUILD (default build/), built there first when
# missing.
set -euo pipefail
cd "$(dirname "$0")/.."

source .ci/common.sh

packages=(emscripten chromium cmake make libgtest-dev librsvg2-bin cmark-gfm)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)
.ci/install.sh "${packages[@]}"

seconds() { echo $(( $(date +%s) - $1 )); }

echo "== WebAssembly build (Emscripten $(emcc --version | head -n 1 | grep -o '[0-9][0-9.]*' | head -n 1), warnings are errors)"
start=$(date +%s)
CMAKE_ARGS="-DWERROR=ON -DCMARK_GFM=$(command -v cmark-gfm)" web/build.sh --all
echo "built in $(seconds "$start") s"

echo "== the platform-neutral suite under node"
ctest --test-dir build-web --output-on-failure --no-tests=error -j"$JOBS"

echo "== piped runs under node against the Linux programs"
.ci/piped.sh node build-web/bin C.UTF-8 it_IT.IBM437 it_IT.ISO-8859-1

echo "== the page's record against the Linux programs' --esporta, byte for byte"
WEB_DIR=build-web/bin LINUX_DIR="$linux_build/bin" node --test web/test/record.test.mjs

echo "== the site's archive"
cmake --build build-web --target zip >/dev/null
version=$(sed -n 's/^project([^)]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
archive=build-web/urna-scelta-$version-web.zip
top=urna-scelta-$version-web
listed=$(cmake -E tar tf "$archive")
for file in index.html style.css page.js output.js swipe.js tty.js channel.js worker.js isolation.js keypad.js layout.js save.js sw.js \
  manifest.webmanifest urna.js urna.wasm scelta.js scelta.wasm xterm/xterm.js xterm/xterm.css \
  asincrono/urna.js asincrono/urna.wasm asincrono/scelta.js asincrono/scelta.wasm \
  risultati.js risultati.css risultati-csv.js risultati-lettore.js risultati-tabella.js \
  risultati-grafico.js risultati-svg.js risultati-esporta.js risultati-urna.js \
  risultati-scelta.js risultati-scelta-grafici.js risultati-scelta.css \
  icone/urna-192.png icone/urna-512.png LEGGIMI.txt _headers .htaccess guida/guida.html licenze.html; do
  grep -qxF "$top/$file" <<<"$listed" || { echo "$archive lacks $file" >&2; exit 1; }
done
# Every link of the page, the guide and the licences leads to a file of the archive; the page
# links the licences, which name the project and every package the page ships.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$OLDPWD/$archive")
.ci/links.sh "$unpacked/$top/index.html" "$unpacked/$top/guida/guida.html" "$unpacked/$top/licenze.html"
grep -q 'href="licenze.html"' "$unpacked/$top/index.html" || { echo "the page does not link its licences" >&2; exit 1; }
for name in "urna e scelta $version" $(node -p "Object.keys(require('./web/package.json').dependencies).join(' ')"); do
  grep -qF "<h2>$name" "$unpacked/$top/licenze.html" || { echo "licenze.html lacks $name" >&2; exit 1; }
done
grep -q "const VERSION = '$version'" build-web/site/sw.js || { echo "sw.js is not of $version" >&2; exit 1; }
echo "$archive: $(grep -c . <<<"$listed") entries, $(stat -c %s "$archive") bytes"
# What a first visit transfers from a host that compresses (gzip -9, each file once: the
# service worker's second request of each is answered unchanged).
first_visit=0
for file in $(sed -n "s/^const FILES = \[\(.*\)\];/\1/p" build-web/site/sw.js | tr -d "',"); do
  [ "$file" = ./ ] && continue
  first_visit=$((first_visit + $(gzip -9c "build-web/site/$file" | wc -c)))
done
first_visit=$((first_visit + $(gzip -9c build-web/site/sw.js | wc -c)))
echo "the site compressed, as a first visit fetches it: $((first_visit / 1024)) KiB"
without_shared=0
for file in build-web/site/asincrono/*; do
  without_shared=$((without_shared + $(gzip -9c "$file" | wc -c)))
done
echo "and what a page without shared memory fetches besides: $((without_shared / 1024)) KiB"

echo "== without cmark-gfm no archive, and the reason"
refused_without_cmark "the archive" build-web cmake --build . --target zip
cmake --build build-web --target zip >/dev/null

echo "== the page in headless Chromium"
if [ "$(node -p 'process.versions.node.split(".")[0]')" -lt 20 ]; then
  echo "node $(node --version) is older than playwright-core needs (20): browser tests skipped"
else
  (cd web && CHROMIUM="$(command -v chromium)" ARCHIVE="../$archive" node --test --test-concurrency=1 test/e2e.mjs test/site.mjs test/output.mjs test/touch.mjs test/copy-save.mjs test/access.mjs test/risultati.mjs test/risultati-scelta.mjs)
fi

echo "== the page in Chromium, Firefox ESR and WebKitGTK"
.ci/engines.sh
