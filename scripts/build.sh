#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR): everything, or only the
# targets named as arguments (scripts/run.sh builds just the two programs).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
# Everything a build says (its phases, the bundler's, CMake's and ninja's
# lines) goes to standard error: standard output stays the program's when a
# script builds and then runs it (scripts/run.sh and the headless shell's
# one address line).
exec >&2
# A line per phase; npm's notice of a newer npm is no news of this build.
phase() { printf '==> %s\n' "$*"; }
export npm_config_update_notifier=false

# The front-end is built into dist/ again only when its inputs or dist/
# changed since the last build: a fresh dist/ is rewritten with new file
# times, which would re-embed it and relink both programs for nothing. The
# inputs are every file of frontend/ except the installed packages (their
# lock record stands for them), the browser tests and their results.
frontend_inputs() {
  (cd frontend && find . \( -path ./node_modules -o -path ./tests -o -path ./test-results \) -prune -o -type f -print0 |
    LC_ALL=C sort -z | xargs -0 sha256sum
   sha256sum node_modules/.package-lock.json 2>/dev/null || echo "no installed packages") | sha256sum
}
dist_files() {
  if [[ -f dist/index.html ]]; then
    (cd dist && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum) | sha256sum
  else
    echo "no dist"
  fi
}
if [[ -f frontend/package.json ]]; then
  stamp=frontend/node_modules/.cache/ostravellium-dist.stamp
  if [[ ! -f "$stamp" || "$(cat "$stamp")" != "$(frontend_inputs) $(dist_files)" ]]; then
    rm -f "$stamp"
    phase "Page: building the front-end into dist/ (about half a minute)"
    (cd frontend && npm run --silent build)
    mkdir -p "$(dirname "$stamp")"
    echo "$(frontend_inputs) $(dist_files)" > "$stamp"
  else
    phase "Page: the front-end is unchanged since its last build"
  fi
fi
# CMAKE_OPTIONS adds options of the configuration (e.g. -DOSTRAVELLIUM_SANITIZE=ON).
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} ${CMAKE_OPTIONS:-} >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
phase "Programs: building ${*:-everything} in $build_dir/ (a first build takes a few minutes, later ones only what changed)"
cmake --build "$build_dir" "${targets[@]}"
