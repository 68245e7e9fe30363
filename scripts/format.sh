#!/usr/bin/env bash
# Puts the sources in the project's one format: the C++ of src/, bench/ and
# fuzz/ by clang-format (.clang-format), the page's TypeScript, scripts and
# style sheets of frontend/src, frontend/tests and frontend/bench by the
# Prettier pinned in frontend/package.json (frontend/.prettierrc.json).
#
#   bash scripts/format.sh           formats every such file in place
#   bash scripts/format.sh --check   changes nothing; prints each file out of
#                                    format, one a line, from the repository
#                                    root, and exits 1 if there is any
#
# Exits 2, saying why on standard error, when a formatter is missing
# (bash scripts/setup.sh installs both).
set -uo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: bash scripts/format.sh [--check]" >&2; exit 2 ;;
esac

clang_format=$(command -v clang-format) || { echo "format: no clang-format (bash scripts/setup.sh installs it)" >&2; exit 2; }
# Run from frontend/, so that it reads the page's .prettierrc.json and .prettierignore.
prettier=node_modules/.bin/prettier
[[ -x frontend/$prettier ]] || { echo "format: no frontend/$prettier (bash scripts/setup.sh installs it)" >&2; exit 2; }

mapfile -d '' cpp_files < <(find src bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
page_globs=('{src,tests,bench}/**/*.{ts,tsx,mjs,css}')

if ! $check; then
  status=0
  if ((${#cpp_files[@]})); then
    "$clang_format" -i --style=file "${cpp_files[@]}" || status=1
  fi
  (cd frontend && "$prettier" --write --log-level warn "${page_globs[@]}") || status=1
  exit "$status"
fi

unformatted=0
# One clang-format run for all the C++ files (a run per file costs far more):
# it names each file out of format in one warning line (--ferror-limit=1).
if ((${#cpp_files[@]})); then
  cpp_report=$("$clang_format" --style=file --dry-run --ferror-limit=1 "${cpp_files[@]}" 2>&1 >/dev/null)
  cpp_status=$?
  if ((cpp_status != 0)); then
    printf '%s\n' "$cpp_report" >&2
    echo "format: clang-format could not check the C++ files (status $cpp_status)" >&2
    exit 2
  fi
  cpp_list=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' <<<"$cpp_report")
  if [[ -n $cpp_list ]]; then
    printf '%s\n' "$cpp_list"
    unformatted=1
  fi
fi
# --list-different prints the files that differ from their format, from frontend/.
page_list=$(cd frontend && "$prettier" --list-different "${page_globs[@]}")
page_status=$?
if [[ -n $page_list ]]; then
  sed 's|^|frontend/|' <<<"$page_list"
  unformatted=1
elif ((page_status != 0)); then
  echo "format: prettier could not check the page's files (status $page_status)" >&2
  exit 2
fi
exit "$unformatted"
