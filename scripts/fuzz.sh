#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and runs each for a
# bounded time from its committed seed corpus, copied to a scratch directory so that the committed corpus
# never grows. Fails on any crash, sanitizer report or broken invariant; prints runs and keys per target.
# Usage: scripts/fuzz.sh [seconds per target]   (default: $PROBLEMAS_FUZZ_SECONDS, else 60)
#        PROBLEMAS_FUZZ_TARGETS="rainhas permuta" limits the run to those targets.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${PROBLEMAS_FUZZ_SECONDS:-60}}
jobs=$(nproc)
build=build/fuzz

# The preset: clang, Debug for the range assertions, -O1 to fuzz fast enough, the sanitizers.
cmake --preset fuzz
cmake --build --preset fuzz -j"$jobs"

# How many files a folder holds (none when it is missing).
count_files() {
  local files=("$1"/*)
  if [ -e "${files[0]}" ]; then echo "${#files[@]}"; else echo 0; fi
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
artifacts="$build/artifacts"
mkdir -p "$artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

if [ -n "${PROBLEMAS_FUZZ_TARGETS:-}" ]; then
  read -ra targets <<<"$PROBLEMAS_FUZZ_TARGETS"
else
  targets=()
  for binary in "$build"/fuzz/*_fuzz; do
    name=${binary##*/}
    targets+=("${name%_fuzz}")
  done
fi
failed=()
summary=()
for name in "${targets[@]}"; do
  binary="$build/fuzz/${name}_fuzz"
  corpus="$scratch/$name"
  mkdir -p "$corpus"
  [ -d "fuzz/corpus/$name" ] && cp fuzz/corpus/"$name"/* "$corpus"/
  log="$scratch/$name.log"
  echo "== $name: ${seconds}s from $(count_files "$corpus") seeds"
  status=0
  "$binary" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$name-" "$corpus" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  tally=$(sed -n 's/^fuzz tally: //p' "$log" | tail -1)
  if [ "$status" -ne 0 ] || [ -z "$tally" ]; then
    failed+=("$name")
    echo "!! $name failed (exit $status); the end of its log:"
    tail -40 "$log"
    summary+=("$(printf '%-14s FAILED (exit %s), inputs kept in %s' "$name" "$status" "$artifacts")")
  else
    summary+=("$(printf '%-14s %s s, libFuzzer runs %s; %s; corpus %s -> %s' "$name" "$seconds" "$runs" "$tally" \
      "$(count_files "fuzz/corpus/$name")" "$(count_files "$corpus")")")
  fi
done

echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
