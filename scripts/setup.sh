#!/usr/bin/env bash
# Installs every Debian package that building and testing need, then the
# front-end's npm packages when the front-end is present. Quick when all is there.
set -euo pipefail
cd "$(dirname "$0")/.."
# npm's notice of a newer npm is no news of this project.
export npm_config_update_notifier=false

# Each for a reason: the compilers and build tools; the libraries CMake looks
# for (libcurl for the requests to outside servers, libarchive to unpack the
# speech engine); GoogleTest; the desktop window with its X server for the window's tests
# and xdg-open, which opens web addresses; the browser, fonts and driver of the
# browser and window tests and their screenshots, with the emoji and CJK fonts
# that draw what Latin fonts lack (a Japanese book title); node for the front-end,
# certificates for npm, python3 for the scripts; the accessibility bus and
# python3's bindings of it, through which the window's tests read and answer
# its dialogs as a screen reader's user would; the Debian package's tools and
# the checkers of its desktop entry, metainfo file and the package itself;
# clang-format, which keeps the C++ in the one format (scripts/format.sh).
packages=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev libssl-dev libicu-dev libbrotli-dev libcpp-httplib-dev libcurl4-openssl-dev
  libarchive-dev
  libgtest-dev libgmock-dev
  libwebkit2gtk-4.1-dev xvfb xauth xdg-utils dbus-daemon x11-utils libxtst-dev
  chromium fonts-liberation fonts-noto-color-emoji fonts-noto-cjk webkit2gtk-driver
  nodejs npm ca-certificates python3
  at-spi2-core python3-gi gir1.2-atspi-2.0
  dpkg-dev file desktop-file-utils appstream lintian
  clang-format
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# nodejs and npm may come from outside Debian on some machines; a working node is enough.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  filtered=()
  for p in "${missing[@]}"; do
    [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p")
  done
  missing=("${filtered[@]}")
fi

if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [[ -f frontend/package-lock.json ]]; then
  if [[ ! -d frontend/node_modules ]] || [[ frontend/package-lock.json -nt frontend/node_modules/.package-lock.json ]]; then
    (cd frontend && npm ci --no-audit --no-fund)
  fi
fi
