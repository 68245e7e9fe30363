#!/usr/bin/env bash
# Keeps every core busy until stopped (Ctrl+C, or SIGTERM to this script):
# one busy loop per core, or as many as the first argument says. For trying
# the test suite on a loaded machine, e.g.
#   bash scripts/busy.sh & busy=$!; bash scripts/test.sh; kill $busy
# The test command never calls it.
set -uo pipefail
loops=${1:-$(nproc)}
pids=()
stop() {
  trap - INT TERM EXIT
  ((${#pids[@]})) && kill "${pids[@]}" 2>/dev/null
  wait
  exit 0
}
trap stop INT TERM EXIT
for ((i = 0; i < loops; i++)); do
  (while :; do :; done) &
  pids+=($!)
done
echo "busy.sh: $loops busy loops running (pid $$)" >&2
wait
