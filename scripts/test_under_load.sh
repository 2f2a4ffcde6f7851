#!/usr/bin/env bash
# Runs the suite's passes over and over while every core is kept busy, and tallies each test's passes
# and failures: the proof that the tests wait on what they mean and not on a quiet machine. Not part of
# CI; it needs build/test and build/asan built (cmake --build --preset test, --preset asan).
#
# Usage: scripts/test_under_load.sh [-n RUNS] [-p PRESETS] [-R REGEX] [-j JOBS] [-H HOGS]
#   -n RUNS     runs of each pass (5)
#   -p PRESETS  the ctest presets to run, comma-separated ("test,asan")
#   -R REGEX    only the tests whose names match (ctest's -R)
#   -j JOBS     tests run at once by ctest (the number of cores)
#   -H HOGS     busy loops beside the suite (the number of cores)
# The busy loops end when the script does, and by themselves after PROBLEMAS_LOAD_LIMIT seconds (4 h) if
# the script is killed without its traps. The logs of the failed runs are kept in a folder of their own,
# printed at the end. Exits 1 when any test failed in any run.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

runs=5
presets=test,asan
filter=()
jobs=$(nproc)
hogs=$(nproc)
while getopts "n:p:R:j:H:" option; do
  case $option in
    n) runs=$OPTARG ;;
    p) presets=$OPTARG ;;
    R) filter=(-R "$OPTARG") ;;
    j) jobs=$OPTARG ;;
    H) hogs=$OPTARG ;;
    *) sed -n '7,13p' "$0" >&2; exit 2 ;;
  esac
done
IFS=, read -r -a preset_list <<<"$presets"
for preset in "${preset_list[@]}"; do
  [[ -d "build/$preset" ]] || { echo "build/$preset is not built: cmake --preset $preset && cmake --build --preset $preset" >&2; exit 2; }
done

results=$(mktemp -d "${TMPDIR:-/tmp}/problemas-under-load.XXXXXX")
hog_pids=()
stop_hogs() {
  for pid in "${hog_pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${hog_pids[@]}"; do wait "$pid" 2>/dev/null; done
  hog_pids=()
}
trap stop_hogs EXIT
trap 'exit 130' INT TERM
limit=${PROBLEMAS_LOAD_LIMIT:-14400}
for ((i = 0; i < hogs; ++i)); do
  timeout "$limit" bash -c 'while :; do :; done' &
  hog_pids+=($!)
done
echo "== $hogs busy loops on $(nproc) cores; $runs run(s) of ${presets//,/ and }; logs of failed runs in $results"

for preset in "${preset_list[@]}"; do
  for ((run = 1; run <= runs; ++run)); do
    junit="$results/$preset-$run.xml"
    started=$SECONDS
    ctest --preset "$preset" -j"$jobs" "${filter[@]}" --output-junit "$junit" >"$results/$preset-$run.log" 2>&1
    status=$?
    echo "$preset run $run: ctest status $status in $((SECONDS - started)) s, load $(cut -d' ' -f1-3 /proc/loadavg)," \
      "$(grep -E 'tests passed|No tests were found' "$results/$preset-$run.log" | tail -1)"
    ((status == 0)) && rm -f "$results/$preset-$run.log"
  done
done
stop_hogs

# The tally: one line a test and pass, from ctest's JUnit reports.
python3 - "$results" "$runs" "${preset_list[@]}" <<'PYTHON'
import glob, os, sys
import xml.etree.ElementTree as ElementTree
results, runs, presets = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
failed_any = False
for preset in presets:
    tally = {}
    for run in range(1, runs + 1):
        path = os.path.join(results, f"{preset}-{run}.xml")
        if not os.path.exists(path):
            continue
        for case in ElementTree.parse(path).getroot().iter("testcase"):
            counts = tally.setdefault(case.get("name"), {"passed": 0, "failed": 0, "skipped": 0})
            status = case.get("status")
            if case.find("failure") is not None or status == "fail":
                counts["failed"] += 1
            elif case.find("skipped") is not None or status in ("disabled", "notrun"):
                counts["skipped"] += 1
            else:
                counts["passed"] += 1
    failures = sum(c["failed"] for c in tally.values())
    failed_any = failed_any or failures > 0
    print(f"== {preset}: {len(tally)} tests, {runs} run(s), {failures} failure(s)")
    for name in sorted(tally, key=lambda n: (-tally[n]["failed"], n)):
        c = tally[name]
        if c["failed"] or len(tally) <= 40:
            skipped = f", {c['skipped']} skipped" if c["skipped"] else ""
            print(f"  {name}: {c['passed']} passed, {c['failed']} failed{skipped}")
sys.exit(1 if failed_any else 0)
PYTHON
status=$?
echo "logs of the failed runs: $results"
exit $status
