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
# The archive holds each file that web/site-files.txt lists (of a folder it lists, some), and
# no other.
mapfile -t site_files < <(awk '$1 ~ /^[a-z]+$/ { print $2 }' web/site-files.txt)
for file in "${site_files[@]}"; do
  if [[ $file == */ ]]; then
    grep -qF "$top/$file" <<<"$listed" || { echo "$archive lacks the folder $file" >&2; exit 1; }
  else
    grep -qxF "$top/$file" <<<"$listed" || { echo "$archive lacks $file" >&2; exit 1; }
  fi
done
while read -r entry; do
  file=${entry#"$top/"}
  [[ -z $file || $file == */ ]] && continue
  for known in "${site_files[@]}"; do
    [[ $file == "$known" || ($known == */ && $file == "$known"*) ]] && continue 2
  done
  echo "$archive holds $file, which web/site-files.txt does not list" >&2
  exit 1
done <<<"$listed"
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
# service worker's second request of each is answered unchanged): the files web/site-files.txt
# lists for the first visit, and the service worker.
first_visit=0
while read -r file; do
  first_visit=$((first_visit + $(gzip -9c "build-web/site/$file" | wc -c)))
done < <(awk '$1 == "visit" || $1 == "worker" { print $2 }' web/site-files.txt)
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
