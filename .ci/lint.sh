#!/usr/bin/env bash
# CI stage: the code keeps the house's format and passes its linters: clang-format over every
# C++ file, shellcheck over every shell script, ESLint over the page's JavaScript, its tools
# and its tests. Each check lists every fault it finds before the stage fails.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(clang-format shellcheck git)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)
.ci/install.sh "${packages[@]}"

failed=0

echo "== clang-format $(clang-format --version | grep -o '[0-9][0-9.]*' | head -n 1)"
mapfile -t sources < <(git ls-files '*.cpp' '*.hpp')
clang-format --dry-run -Werror "${sources[@]}" || failed=1

echo "== shellcheck $(shellcheck --version | sed -n 's/^version: //p')"
mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
shellcheck -x "${scripts[@]}" || failed=1

echo "== ESLint"
(cd web && npm ci --no-audit --no-fund --loglevel=error)
# The service worker is a template until the site's build fills in its lists and headers: each
# @SITE_...@ stands for a value.
(cd web && npx eslint --ignore-pattern sw.js . &&
  sed 's/@SITE_[A-Z_]*@/0/g' sw.js | npx eslint --stdin --stdin-filename sw.js) || failed=1

[ "$failed" -eq 0 ] || { echo "the code is not as its format and linters want it (above)" >&2; exit 1; }
echo "format and linters: clean (${#sources[@]} C++ files, ${#scripts[@]} scripts)"
