#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang, libFuzzer, ASan and UBSan) into
# build-fuzz/ (or $FUZZ_BUILD_DIR) and runs each for a fixed budget of
# seconds (default 60), starting from its committed corpus. New inputs go to
# build-fuzz/corpus/<target>/, crash inputs to build-fuzz/crashes/<target>/.
# Prints one line per target: executions, coverage (cov) and features (ft).
# Not part of the test run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
bash scripts/setup-fuzz.sh
CXX=clang++-16 cmake -S fuzz -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir"

status=0
printf '%-16s %12s %8s %8s  %s\n' target executions cov ft result
for source in fuzz/*.cpp; do
  name=$(basename "$source" .cpp)
  work="$build_dir/corpus/$name"
  crashes="$build_dir/crashes/$name"
  log="$build_dir/logs/$name.log"
  mkdir -p "$work" "$crashes" "$(dirname "$log")"
  result=ok
  "$build_dir/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/" \
    "$work" "fuzz/corpus/$name" >"$log" 2>&1 || { result="CRASH (see $log)"; status=1; }
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  printf '%-16s %12s %8s %8s  %s\n' "$name" "${executions:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
exit $status
