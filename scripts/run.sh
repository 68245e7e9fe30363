#!/usr/bin/env bash
# Sets up and builds the program, then runs it: the desktop window,
# ostravellium, when there is a display ($DISPLAY or $WAYLAND_DISPLAY);
# otherwise the headless shell, ostravellium-serve, which prints the address
# to open in a browser. Extra arguments go to ostravellium-serve (--port N);
# the desktop window takes only --version and --help.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each phase says what it does on a line of its own, and everything the
# set-up and the build print goes to standard error too, so the headless
# shell's address is the one line of standard output.
phase() { printf '==> %s\n' "$*" >&2; }

phase "Packages: checking the Debian and npm packages (the first time installs what is missing, about a minute)"
bash scripts/setup.sh >&2
# Only what runs: the front-end (embedded in both) and the two programs; the
# tests, benchmarks and the package are the test command's to build.
bash scripts/build.sh ostravellium ostravellium-serve >&2
build_dir=${BUILD_DIR:-build}

# The installer's part: on the first run, when the installation supplies no
# initial administrator password, make one, keep it where the program reads
# it, and show it once.
if [[ -n "${XDG_CONFIG_HOME:-}" && "${XDG_CONFIG_HOME}" == /* ]]; then
  config_dir="$XDG_CONFIG_HOME/com.ostravellium.pro"
else
  config_dir="$HOME/.config/com.ostravellium.pro"
fi
password_file="$config_dir/initial_admin_password"
if [[ -z "${OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD:-}" && ! -e "$password_file" ]]; then
  (umask 077 && mkdir -p "$config_dir")
  password=$(python3 -c 'import secrets, string; a = string.ascii_letters + string.digits; print("".join(secrets.choice(a) for _ in range(20)))')
  (umask 077 && printf '%s\n' "$password" > "$password_file")
  chmod 600 "$password_file"
  echo "First run: sign in as \"admin\" with the initial password $password" >&2
  echo "(kept in $password_file; you will choose a new one at the first sign-in)" >&2
  unset password
fi

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -x "$build_dir/ostravellium" ]]; then
  phase "Starting the desktop window ($build_dir/ostravellium); close it to end"
  exec "$build_dir/ostravellium"
fi
phase "Starting $build_dir/ostravellium-serve: open the address it prints in a browser on this machine; Ctrl+C ends it"
exec "$build_dir/ostravellium-serve" "$@"
