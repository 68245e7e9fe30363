#!/usr/bin/env bash
# Sets up, builds and runs every test suite, then checks the format; ends
# with one line "N passed, N failed" summed over all suites (each file out
# of format one failure).
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || { echo "0 passed, 1 failed"; exit 1; }
bash scripts/build.sh || { echo "0 passed, 1 failed"; exit 1; }
build_dir=${BUILD_DIR:-build}

# Temporary folders of the tests go to memory when the machine has a RAM disk:
# every committed statement of a fresh database would otherwise wait for the disk.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=$(mktemp -d /dev/shm/ostravellium-tests.XXXXXX)
  trap 'rm -rf "$TMPDIR"' EXIT
fi

passed=0; failed=0; skipped=0
# Adds one suite's "P F S" to the totals; anything else counts as one failure.
add_counts() {
  if [[ "${1:-}" =~ ^[0-9]+$ && "${2:-}" =~ ^[0-9]+$ && "${3:-}" =~ ^[0-9]+$ ]]; then
    passed=$((passed + $1)); failed=$((failed + $2)); skipped=$((skipped + $3))
  else
    failed=$((failed + 1))
  fi
}

report=$(mktemp)
p=; f=; s=
(cd "$build_dir" && ctest -j"$(nproc)" --timeout 300 --output-on-failure --output-junit "$report") || true
read -r p f s < <(python3 - "$report" <<'PY'
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
p = f = s = 0
for case in root.iter("testcase"):
    status = case.get("status", "run")
    if case.find("failure") is not None or case.find("error") is not None or status == "fail":
        f += 1
    elif case.find("skipped") is not None or status in ("notrun", "disabled"):
        s += 1
    else:
        p += 1
print(p, f, s)
PY
)
rm -f "$report"
add_counts "${p:-}" "${f:-}" "${s:-}"

# The front-end's suites (unit tests and browser tests). The script is run
# with bash, so a lost executable bit cannot drop it from the count; a run
# that ends without its "P F S" line counts as one failure.
if [[ -f frontend/package.json ]]; then
  p=; f=; s=
  read -r p f s < <(bash scripts/test-frontend.sh | tail -n 1)
  add_counts "${p:-}" "${f:-}" "${s:-}"
fi

# The pinned format: each file out of it (scripts/format.sh --check names it)
# is one failure; a check that cannot run at all is one failure too.
format_list=$(bash scripts/format.sh --check)
format_status=$?
while IFS= read -r file; do
  [[ -n $file ]] || continue
  echo "out of format: $file (bash scripts/format.sh formats it)"
  failed=$((failed + 1))
done <<<"$format_list"
if ((format_status != 0 && format_status != 1)) || { ((format_status == 1)) && [[ -z $format_list ]]; }; then
  echo "the format check did not run (status $format_status)"
  failed=$((failed + 1))
fi

if ((skipped)); then
  echo "$passed passed, $failed failed, $skipped skipped"
else
  echo "$passed passed, $failed failed"
fi
((failed == 0 && passed > 0))
