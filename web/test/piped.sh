#!/usr/bin/env bash
# Feeds every seed dialogue of the fuzz corpus to the native programs and to their WebAssembly
# build under node, under three locales, and fails unless the outputs and exit statuses agree
# byte for byte.
# Usage: web/test/piped.sh NATIVE_BIN_DIR WEB_BIN_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:?native bin folder}
web=${2:?WebAssembly bin folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# No display, so the native urna cannot open a window. Each locale name picks a character set
# for the accents (UTF-8, code page 437, ISO-8859-1); the programs go by the name alone.
unset LC_ALL LC_CTYPE DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

compared=0
failed=0
for locale in C.UTF-8 it_IT.IBM437 it_IT.ISO-8859-1; do
  export LANG=$locale
  for seed in tests/fuzz/corpus/urna/* tests/fuzz/corpus/scelta/*; do
    program=$(basename "$(dirname "$seed")")
    native_status=0
    web_status=0
    "$native/$program" <"$seed" >"$work/native" 2>/dev/null || native_status=$?
    node web/run.mjs "$program" "$web" <"$seed" >"$work/web" 2>"$work/web.err" || web_status=$?
    compared=$((compared + 1))
    if ! cmp -s "$work/native" "$work/web" || [ "$native_status" != "$web_status" ]; then
      failed=$((failed + 1))
      echo "DIFFERENT: $seed, LANG=$LANG (exit status $native_status native, $web_status WebAssembly)"
      cmp "$work/native" "$work/web" || true
      head -c 2000 "$work/web.err"
    fi
  done
done
echo "$compared dialogues compared, $failed different"
[ "$failed" -eq 0 ]
