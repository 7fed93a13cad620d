#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, only those missing.
# Idempotent and non-interactive; runs as root or through sudo.
set -euo pipefail

PACKAGES=(
  cmake g++ pkg-config ninja-build python3 libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0
  libglm-dev libstb-dev fonts-dejavu-core libbullet-dev libopenal-dev nlohmann-json3-dev
  libfmt-dev libcli11-dev libgtest-dev libbenchmark-dev lld libfontconfig-dev help2man
)
# --dev: the formatter and the checker behind scripts/format.sh and scripts/tidy.sh.
if [[ "${1:-}" == "--dev" ]]; then
  PACKAGES+=(clang-format-14 clang-tidy-14)
fi
if [[ "${1:-}" == "--tests" ]]; then
  # clang-14 for the second compiler's build; libclang-rt-14-dev holds libFuzzer and the
  # sanitizer runtimes the fuzz targets link.
  # desktop-file-utils and appstream validate what the install step writes; lintian and dpkg-dev
  # check and build the Debian package.
  PACKAGES+=(tesseract-ocr tesseract-ocr-eng sox clang-14 libclang-rt-14-dev desktop-file-utils appstream lintian
    dpkg-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [[ "$(id -u)" -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; fi
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
