#!/usr/bin/env bash
# Formats C++ files in the house style (.clang-format).
#   scripts/format.sh FILE...          formats the files in place
#   scripts/format.sh --check [FILE...] lists the files (default: every tracked one) that differ
#                                       from the style; exit 1 when there is any
set -euo pipefail
cd "$(dirname "$0")/.."
tool=$(command -v clang-format-14 || command -v clang-format) ||
  { echo "format: needs clang-format (bash scripts/setup.sh --dev)" >&2; exit 2; }
if [[ "${1:-}" == "--check" ]]; then
  shift
  files=("$@")
  [[ ${#files[@]} -gt 0 ]] || mapfile -t files < <(git ls-files '*.cpp' '*.h')
  differ=0
  for f in "${files[@]}"; do
    if ! "$tool" --dry-run -Werror "$f" >/dev/null 2>&1; then echo "$f"; differ=1; fi
  done
  exit "$differ"
fi
[[ $# -gt 0 ]] || { echo "usage: scripts/format.sh FILE... | --check [FILE...]" >&2; exit 2; }
"$tool" -i "$@"
