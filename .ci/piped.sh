#!/usr/bin/env bash
# Feeds every seed dialogue of the fuzz corpus (tests/fuzz/corpus/PROGRAM/*) to the Linux
# programs and to another build of them, under each locale given, and fails unless the outputs
# and exit statuses agree byte for byte. The Linux programs come from LINUX_BUILD (default
# build/), built there first when missing.
# Usage: .ci/piped.sh RUNNER BIN_DIR LOCALE...
#   RUNNER  how the programs of BIN_DIR run: wine (PROGRAM.exe) or node (web/run.mjs)
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/common.sh
runner=${1:?runner: wine or node}
bin=${2:?folder of the programs compared}
shift 2
[ $# -gt 0 ] || { echo "no locale given" >&2; exit 2; }

# run PROGRAM: the program of BIN_DIR, as its runner starts it, for at most two minutes.
case $runner in
  wine) run() { timeout 120 wine "$bin/$1.exe"; }; label="under wine" ;;
  node) run() { timeout 120 node web/run.mjs "$1" "$bin"; }; label="under node" ;;
  *) echo "unknown runner $runner: wine or node" >&2; exit 2 ;;
esac

linux_programs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# No display, so that choice 4 refuses in both, as any piped run without one does. Each locale
# name picks a character set for the accents (UTF-8, code page 437, ISO-8859-1); the programs
# go by the name alone. Redirected Windows output has code page 437 accents whatever the
# locale: its counterpart is Linux under it_IT.IBM437.
unset LC_ALL LC_CTYPE DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

compared=0
differ=0
for locale in "$@"; do
  export LANG=$locale
  for seed in tests/fuzz/corpus/urna/* tests/fuzz/corpus/scelta/*; do
    program=$(basename "$(dirname "$seed")")
    linux_status=0
    other_status=0
    timeout 120 "$linux_build/bin/$program" <"$seed" >"$work/linux" 2>/dev/null || linux_status=$?
    run "$program" <"$seed" >"$work/other" 2>"$work/other.err" || other_status=$?
    compared=$((compared + 1))
    if ! cmp -s "$work/linux" "$work/other" || [ "$linux_status" -ne "$other_status" ]; then
      differ=$((differ + 1))
      echo "differs: $seed under $locale (exit status $linux_status on Linux, $other_status $label)"
      cmp "$work/linux" "$work/other" || true
      head -c 2000 "$work/other.err"
    fi
  done
done
echo "$compared dialogues compared ($bin $label against $linux_build/bin, locales $*): $differ differ"
[ "$differ" -eq 0 ]
