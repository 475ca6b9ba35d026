#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer,
# runs them side by side over the cores from their seed corpora, and fails on any finding.
# Each target runs for its number of executions (tests/fuzz/CMakeLists.txt), or until
# FUZZ_SECONDS (default 320) have passed on a slower machine; FUZZ_TIMEOUT (default 25) is the
# limit per input, FUZZ_CORES (default: the cores this process may use) the cores to fill.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${FUZZ_SECONDS:-320}
timeout=${FUZZ_TIMEOUT:-25}
cores=${FUZZ_CORES:-$(nproc)}
jobs=${JOBS:-$(( cores < 6 ? cores : 6 ))}
compiler=${FUZZ_CXX:-clang++-14}
build="build-fuzz"
here=tests/fuzz

cmake -S . -B "$build" -DFUZZ=ON -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs"

export ASAN_OPTIONS=detect_leaks=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# start NAME DICT LENGTH RUNS INSTANCES: the target's instances in the background, sharing one
# corpus folder (each takes up what the others found) and one folder of findings; each
# instance's exit status goes to its own file.
start() {
  local name=$1 dict=$2 length=$3 runs=$4 instances=$5 work="$build/fuzz/$1"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  local options=(-runs=$(( (runs + instances - 1) / instances )) -max_total_time="$seconds"
                 -timeout="$timeout" -rss_limit_mb=2048 -max_len="$length" -len_control=1000
                 -print_final_stats=1 -artifact_prefix="$work/artifacts/")
  [ "$dict" = "-" ] || options+=(-dict="$here/$dict")
  local seeds=()
  [ -d "$here/corpus/$name" ] && seeds=("$here/corpus/$name")
  for ((i = 1; i <= instances; ++i)); do
    ( status=0
      "$build/bin/fuzz_$name" "${options[@]}" "$work/corpus" "${seeds[@]}" >"$work/log.$i" 2>&1 ||
        status=$?
      echo "$status" >"$work/status.$i" ) &
  done
}

# report NAME GOAL: sets `line` to the target's line of the summary; shows the findings and
# returns 1 if there are any.
report() {
  local name=$1 goal=$2 work="$build/fuzz/$1" runs=0 inputs=0 took=0 failed=0 count
  for log in "$work"/log.*; do
    count=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    runs=$(( runs + ${count:-0} ))
    # The instances share their inputs: the corpus is the largest any of them held.
    count=$(sed -n 's/^#[0-9].* corp: \([0-9]*\)\/.*/\1/p' "$log" | tail -n 1)
    (( ${count:-0} <= inputs )) || inputs=$count
    count=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
    (( ${count:-0} <= took )) || took=$count
  done
  for status in "$work"/status.*; do
    [ "$(cat "$status")" -eq 0 ] || failed=1
  done
  local findings note=""
  findings=$(find "$work/artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
             -o -name 'oom-*' \) | wc -l)
  if [ "$failed" -ne 0 ] && [ "$findings" -eq 0 ]; then findings=1; fi
  [ "$runs" -ge "$goal" ] || note="  (time ran out before $goal)"
  line=$(printf '%-8s %10s executions in %4ss %6s inputs %3s findings%s' "$name" "$runs" "$took" \
         "$inputs" "$findings" "$note")
  [ "$findings" -eq 0 ] && return 0
  for status in "$work"/status.*; do
    [ "$(cat "$status")" -eq 0 ] || tail -n 60 "${status/status./log.}"
  done
  echo "-- $name: findings in $work/artifacts; once fixed, add each to $here/regressions/$name/"
  ls -l "$work/artifacts"
  return 1
}

# First a target whose every input is at fault: a run that would not notice it proves nothing.
echo "== fuzz planted_fault: its finding must be reported"
start planted_fault - 64 100 1
wait
if report planted_fault 1 >/dev/null; then
  echo "$line"
  echo "-- the planted fault went unreported: this run could not have failed on a finding"
  exit 1
fi
echo "${line%% (*}: reported as it should be"

targets=()
goals=()
began=$SECONDS
while read -r name dict length runs spread; do
  [ -n "$name" ] || continue
  # An instance holds some 400 MB under the address sanitizer: eight at most.
  instances=1
  [ "$spread" = "all" ] && instances=$(( cores < 8 ? cores : 8 ))
  echo "== fuzz $name: $runs executions on $instances of $cores cores, at most ${seconds}s"
  start "$name" "$dict" "$length" "$runs" "$instances"
  targets+=("$name")
  goals+=("$runs")
done <"$build/fuzz_targets.txt"
wait

failed=0
summary=()
for i in "${!targets[@]}"; do
  report "${targets[$i]}" "${goals[$i]}" || failed=1
  summary+=("$line")
done
echo "== fuzz summary: $(( SECONDS - began ))s on $cores cores"
printf '%s\n' "${summary[@]}"
exit "$failed"
