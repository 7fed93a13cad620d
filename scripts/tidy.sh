#!/usr/bin/env bash
# Runs clang-tidy's checks of .clang-tidy over the game's sources (engine/, game/, app/), or
# over the files named. Needs the default build's compile_commands.json (it configures one when
# missing). Exit 0 when every check passes.
#   scripts/tidy.sh [FILE.cpp ...]
set -euo pipefail
cd "$(dirname "$0")/.."
runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy) ||
  { echo "tidy: needs clang-tidy (bash scripts/setup.sh --dev)" >&2; exit 2; }
[[ -f build/default/compile_commands.json ]] || cmake --preset default >/dev/null
if [[ $# -gt 0 ]]; then
  files=()
  for f in "$@"; do files+=("$(realpath "$f")"); done
else
  files=("$PWD/(engine|game|app)/.*\\.cpp$")
fi
"$runner" -p build/default -j "$(nproc)" -quiet "${files[@]}"
