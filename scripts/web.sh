#!/usr/bin/env bash
# The browser build: sets up the web toolchain from the Debian archive, builds SDL2 and Bullet
# for WebAssembly once from Debian's source packages into a cache folder, builds the game with
# data/ packed into the page, and serves it on 127.0.0.1 with scripts/serve.py (brotli and gzip
# copies, cache headers for hashed names).
#
#   bash scripts/web.sh            set up, build, serve on http://127.0.0.1:8615/
#   bash scripts/web.sh --build    set up and build only (what the tests use)
#   bash scripts/web.sh --serve    serve the last build only
# PORT=... picks another port.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
mode="${1:-all}"
cache="${HOOPHOP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hoophop-web}"
out="$root/build/web"
port="${PORT:-8615}"

SDL2_VERSION=2.26.5
BULLET_VERSION=3.24

as_root() {
  if [[ "$(id -u)" -eq 0 ]]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else echo "web: need root or sudo for: $*" >&2; exit 1; fi
}

# Debian's emscripten, the browser the tests drive, the header-only libraries, and the page's
# tools: fontTools cuts the fonts, brotli and gzip write the compressed copies.
setup_packages() {
  bash scripts/setup.sh
  local want=(emscripten chromium dpkg-dev libglm-dev nlohmann-json3-dev libfmt-dev
    libcli11-dev libstb-dev fonts-dejavu-core python3 python3-fonttools brotli gzip)
  local missing=()
  for p in "${want[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # A node that came with its own npm stays as it is.
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
  if [[ ${#missing[@]} -gt 0 ]]; then
    echo "web: installing ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Source packages need a deb-src line; it mirrors the archive's own binary entry.
enable_sources() {
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q "^Version: $SDL2_VERSION"; then return; fi
  local src=/etc/apt/sources.list.d/debian.sources
  if [[ ! -f $src ]]; then echo "web: no $src to derive a deb-src entry from" >&2; exit 1; fi
  echo "web: enabling deb-src entries"
  sed -e 's/^Types: deb$/Types: deb-src/' "$src" | as_root tee /etc/apt/sources.list.d/hoophop-src.sources >/dev/null
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
}

# Fetches one source package into the cache (once) and prints its unpacked folder.
fetch_source() {
  local pkg="$1" version="$2" dir="$cache/src"
  mkdir -p "$dir"
  local tree
  tree="$(find "$dir" -maxdepth 1 -type d -name "*$version*" | head -n1)"
  if [[ -z $tree ]]; then
    (cd "$dir" && apt-get source -qq "$pkg" >/dev/null 2>&1 || apt-get source "$pkg" >&2)
    tree="$(find "$dir" -maxdepth 1 -type d -name "*$version*" | head -n1)"
  fi
  [[ -n $tree ]] || { echo "web: no source tree for $pkg $version" >&2; exit 1; }
  echo "$tree"
}

# Emscripten's tools run on Debian's node: these three work round its packaging.
export NODE_PATH=/usr/share/nodejs
export EM_NODE_JS_FLAGS="${EM_NODE_JS_FLAGS:-}"
export NODE_OPTIONS="--no-experimental-fetch"

# Builds one CMake source package for WebAssembly into the prefix, once per version:
# build_cmake_package NAME SOURCE-PACKAGE VERSION CMAKE-OPTION...
build_cmake_package() {
  local name="$1" pkg="$2" version="$3"
  shift 3
  local stamp="$cache/prefix/.$name-$version" log="$cache/build/$name.log"
  [[ -f $stamp ]] && return
  local tree; tree="$(fetch_source "$pkg" "$version")"
  echo "web: building $name $version for WebAssembly"
  emcmake cmake -S "$tree" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$cache/prefix" "$@" >"$log" 2>&1 \
    && cmake --build "$cache/build/$name" -j "$(nproc)" >>"$log" 2>&1 \
    && cmake --install "$cache/build/$name" >>"$log" 2>&1 \
    || { tail -30 "$log" >&2; exit 1; }
  touch "$stamp"
}

build_sdl2() {
  build_cmake_package sdl2 libsdl2 "$SDL2_VERSION" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

build_bullet() {
  build_cmake_package bullet bullet "$BULLET_VERSION" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF
}

# Header-only libraries come from the -dev packages through a folder of links: adding
# /usr/include itself would pull the host's C library headers into the WebAssembly build.
link_headers() {
  local inc="$cache/prefix/include"
  mkdir -p "$inc"
  for h in glm nlohmann fmt CLI stb; do
    [[ -e /usr/include/$h ]] && ln -sfn "/usr/include/$h" "$inc/$h"
  done
  for f in /usr/include/stb/*.h; do ln -sfn "$f" "$inc/$(basename "$f")"; done
}

if [[ $mode != --serve ]]; then
  setup_packages
  enable_sources
  mkdir -p "$cache/build" "$cache/prefix"
  build_sdl2
  build_bullet
  link_headers
  cmake --preset web -DHOOPHOP_WEB_PREFIX="$cache/prefix" >/dev/null
  cmake --build --preset web -j "$(nproc)"
fi
if [[ $mode == --build ]]; then exit 0; fi
echo "web: serving $out on http://127.0.0.1:$port/"
exec python3 scripts/serve.py --bind 127.0.0.1 --port "$port" "$out/page"
