#!/usr/bin/env bash
# Sets up and builds the program, then runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
echo "The program itself arrives with the command interface; the build is complete."
