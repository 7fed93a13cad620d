#!/usr/bin/env bash
# Set-up, build and every test, in the optimised, the sanitizer and the clang builds, then the
# browser build in headless Chromium. What CI runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
jobs="$(nproc)"
cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
cmake --preset clang
cmake --build --preset clang -j "$jobs"
ctest --preset clang -j "$jobs"
# The Debian package: built as a release would be, then its version, dependencies, files and
# lintian's verdict checked, and the game in it run.
python3 tests/install/package_test.py "$(bash scripts/package.sh | tail -1)"
# The browser build (SDL2 and Bullet for WebAssembly are built once into ~/.cache) and its
# tests at a phone's viewport; the last one compares the page's bot run with the desktop build's.
bash scripts/web.sh --build
(cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error && node --test)
# The game killed at random moments of autoplay, 30 times (scripts/kill-test.py --kills 1000 for more).
python3 scripts/kill-test.py --kills 30 --binary build/default/hoophop
# Every fuzz target for a short bounded time on its corpus (scripts/fuzz.sh runs longer ones).
bash scripts/fuzz.sh --seconds 20
