#!/usr/bin/env bash
# CI stage for the browser: builds both programs and the platform-neutral suite in WebAssembly
# with Emscripten (warnings are errors), runs the suite under node, compares piped runs under
# node with the Linux programs byte for byte over every seed dialogue of the fuzz corpus, and
# drives the page in headless Chromium. The Linux programs are taken from LINUX_BUILD
# (default build/), built there first when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

linux_build=${LINUX_BUILD:-build}
export JOBS=$(( $(nproc) < 6 ? $(nproc) : 6 ))

packages=(emscripten chromium cmake make libgtest-dev cmark-gfm)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)
.ci/install.sh "${packages[@]}"

seconds() { echo $(( $(date +%s) - $1 )); }

echo "== WebAssembly build (Emscripten $(emcc --version | head -n 1 | grep -o '[0-9][0-9.]*' | head -n 1), warnings are errors)"
start=$(date +%s)
CMAKE_ARGS="-DWERROR=ON" web/build.sh --all
echo "built in $(seconds "$start") s"

echo "== the platform-neutral suite under node"
ctest --test-dir build-web --output-on-failure --no-tests=error -j"$JOBS"

echo "== piped runs under node against the Linux programs"
if [ ! -x "$linux_build/bin/urna" ] || [ ! -x "$linux_build/bin/scelta" ]; then
  cmake -S . -B "$linux_build" -DWERROR=ON >/dev/null
  cmake --build "$linux_build" -j"$JOBS" --target urna scelta
fi
web/test/piped.sh "$linux_build/bin" build-web/bin

echo "== the page in headless Chromium"
if [ "$(node -p 'process.versions.node.split(".")[0]')" -lt 20 ]; then
  echo "node $(node --version) is older than playwright-core needs (20): browser tests skipped"
else
  (cd web && CHROMIUM="$(command -v chromium)" node --test test/e2e.mjs)
fi
