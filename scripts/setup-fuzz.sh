#!/usr/bin/env bash
# Installs what the fuzz targets need beyond scripts/setup.sh: clang 16 with
# its runtime libraries (libFuzzer and the sanitizers). Quick when all is there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
packages=(clang-16 libclang-rt-16-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
