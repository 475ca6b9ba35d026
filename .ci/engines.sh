#!/usr/bin/env bash
# CI stage for the browser engines Debian ships: the page's dialogue checks (web/test/engines.mjs)
# in Chromium, Firefox ESR (over WebDriver BiDi) and WebKitGTK (WebKitWebDriver and its
# MiniBrowser, as shipped: without shared memory), on the site that .ci/web.sh builds
# (build-web/site): isolation or the programs built for a page without shared memory, a whole
# dialogue of each program, the graph, reloads, no network after one visit, and the seed
# dialogues' bytes against the isolated page. An engine that is not installed is skipped with
# its reason; here they are installed.
set -euo pipefail
cd "$(dirname "$0")/.."

.ci/install.sh chromium firefox-esr webkit2gtk-driver xvfb

if [ ! -f build-web/site/index.html ]; then
  echo "no site in build-web/site: .ci/web.sh builds it" >&2
  exit 1
fi
if [ "$(node -p 'process.versions.node.split(".")[0]')" -lt 20 ]; then
  echo "node $(node --version) is older than playwright-core needs (20): engine checks skipped"
  exit 0
fi
echo "firefox: $(firefox-esr --version 2>/dev/null || echo none); webkit: $(dpkg-query -W -f '${Version}' webkit2gtk-driver 2>/dev/null || echo none)"
(cd web && CHROMIUM="$(command -v chromium)" node --test --test-concurrency=1 test/engines.mjs)
