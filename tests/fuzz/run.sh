#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer,
# runs each for a bounded time from its seed corpus, and fails on any finding.
# FUZZ_SECONDS (default 45) is the time per target; FUZZ_TIMEOUT (default 25) the limit per input.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${FUZZ_SECONDS:-45}
timeout=${FUZZ_TIMEOUT:-25}
jobs=${JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}
compiler=${FUZZ_CXX:-clang++-14}
build=build-fuzz
here=tests/fuzz

cmake -S . -B "$build" -DFUZZ=ON -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs"

export ASAN_OPTIONS=detect_leaks=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=0
summary=()
while read -r name dict length; do
  [ -n "$name" ] || continue
  work="$build/fuzz/$name"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  options=(-max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -max_len="$length"
           -print_final_stats=1 -artifact_prefix="$work/artifacts/")
  [ "$dict" = "-" ] || options+=(-dict="$here/$dict")
  echo "== fuzz $name for ${seconds}s"
  status=0
  "$build/bin/fuzz_$name" "${options[@]}" "$work/corpus" "$here/corpus/$name" >"$work/log" 2>&1 || status=$?

  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
  inputs=$(sed -n 's/.*DONE .*corp: \([0-9]*\)\/.*/\1/p' "$work/log" | tail -n 1)
  findings=$(find "$work/artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
             -o -name 'oom-*' \) | wc -l)
  if [ "$status" -ne 0 ] && [ "$findings" -eq 0 ]; then findings=1; fi
  summary+=("$(printf '%-8s %12s executions %8s inputs %4s findings' "$name" "${runs:-?}" "${inputs:-?}" "$findings")")
  if [ "$findings" -ne 0 ]; then
    failed=1
    tail -n 60 "$work/log"
    echo "-- $name: findings in $work/artifacts; once fixed, add each to $here/regressions/$name/"
    ls -l "$work/artifacts"
  fi
done <"$build/fuzz_targets.txt"

echo "== fuzz summary (${seconds}s per target)"
printf '%s\n' "${summary[@]}"
exit "$failed"
