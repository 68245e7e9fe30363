#!/usr/bin/env bash
# Runs the front-end's unit tests (Vitest) and then its browser tests
# (playwright-core driving Debian's chromium against a fresh ostravellium-serve
# of $BUILD_DIR, default build/). Prints as its last line "P F S": tests
# passed, failed and skipped, summed over both.
set -uo pipefail
cd "$(dirname "$0")/../frontend"
export npm_config_update_notifier=false

report=$(mktemp)
trap 'rm -f "$report"' EXIT

npx vitest run --reporter=default --reporter=json --outputFile="$report" >&2
read -r up uf us < <(node -e '
  try {
    const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    const failedSuites = r.testResults.filter((s) => s.status === "failed" && s.assertionResults.length === 0).length;
    console.log(r.numPassedTests, r.numFailedTests + failedSuites, r.numPendingTests + r.numTodoTests);
  } catch { console.log(0, 1, 0); }
' "$report")

# Each browser test's line is shown as the test ends; the counts line, "P F
# S", is kept for the sum (the last one, should a test print such a line).
counts_line() {
  local line counts=
  while IFS= read -r line; do
    if [[ $line =~ ^[0-9]+\ [0-9]+\ [0-9]+$ ]]; then counts=$line; else printf '%s\n' "$line" >&2; fi
  done
  printf '%s\n' "$counts"
}
read -r bp bf bs < <(node tests/browser/run.mjs 2>&1 | counts_line)
if ! [[ "${bp:-}" =~ ^[0-9]+$ && "${bf:-}" =~ ^[0-9]+$ && "${bs:-}" =~ ^[0-9]+$ ]]; then
  bp=0; bf=1; bs=0
fi

echo "front-end: unit $up passed, $uf failed, $us skipped; browser $bp passed, $bf failed, $bs skipped" >&2
echo "$((up + bp)) $((uf + bf)) $((us + bs))"
