#!/usr/bin/env bash
# Set-up, build and play. Without a display the game runs its headless demo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target hoophop
exec ./build/default/hoophop "$@"
