#!/usr/bin/env bash
# Runs clang-tidy's checks of .clang-tidy over the game's sources and their tests (engine/,
# game/, app/, tests/), or over the files named. It reads a build of its own, build/tidy (the
# tidy preset: clang, no precompiled headers, each test source a unit of its own), configured
# each time so that new files are in it; nothing is compiled but the commit header. Exit 0 when
# every check passes. TIDY_JOBS sets how many files are checked at once (default: every core).
#   scripts/tidy.sh [FILE.cpp ...]
set -euo pipefail
cd "$(dirname "$0")/.."
runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy) ||
  { echo "tidy: needs clang-tidy (bash scripts/setup.sh --dev)" >&2; exit 2; }
cmake --preset tidy >/dev/null
# The one generated header a source reads (the commit for --version).
cmake --build --preset tidy --target hh_build_commit >/dev/null
if [[ $# -gt 0 ]]; then
  files=()
  for f in "$@"; do files+=("$(realpath "$f")"); done
else
  files=("$PWD/(engine|game|app|tests)/.*\\.cpp$")
fi
"$runner" -p build/tidy -j "${TIDY_JOBS:-$(nproc)}" -quiet "${files[@]}"
