#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ (or $BUILD_DIR) and runs the C++ tests there; any report
# fails its test. Ends with ctest's summary. Not part of the default run.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build-sanitize}
bash scripts/setup.sh
BUILD_DIR="$build_dir" CMAKE_OPTIONS="-DOSTRAVELLIUM_SANITIZE=ON ${CMAKE_OPTIONS:-}" bash scripts/build.sh
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=$(mktemp -d /dev/shm/ostravellium-sanitized.XXXXXX)
  trap 'rm -rf "$TMPDIR"' EXIT
fi
# halt_on_error: the first report ends the program, so its test fails.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
cd "$build_dir" && ctest -j"$(nproc)" --timeout 900 --output-on-failure
