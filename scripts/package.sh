#!/usr/bin/env bash
# Builds the Debian package of the game: build/package/hoophop_<version>_<arch>.deb.
# An optimised build with the distribution's hardening flags and no built-in content folder (the
# installed game reads only the content installed beside it), installed under /usr into a staging
# folder; its library dependencies are read from the binary by dpkg-shlibdeps, and the fonts and
# the GL libraries it loads at run time (which no link shows) are added by name.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
out="$root/build/package"
build="$out/build"
# Laid out as the Debian tools expect: the package's files in debian/hoophop of a work folder.
work="$out/work"
stage="$work/debian/hoophop"

export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
eval "$(dpkg-buildflags --export=sh)"
# CMake reads no CPPFLAGS: the fortified C library calls come in with the compiler's flags.
export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS"
# The commit's own time dates the manual page and the metadata's release, so the same commit
# makes the same files.
SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null || date +%s)"
export SOURCE_DATE_EPOCH

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DHOOPHOP_BUILT_IN_DATA= -DHOOPHOP_BENCH=OFF >/dev/null
cmake --build "$build" --target hoophop hh_man_page -j "${JOBS:-4}" >&2
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
arch="$(dpkg --print-architecture)"
[[ -n "$version" ]] || { echo "package: no project version in $build/CMakeCache.txt" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/debian" "$stage/DEBIAN"
DESTDIR="$stage" cmake --install "$build" --strip >/dev/null

doc="$stage/usr/share/doc/hoophop"
mkdir -p "$doc"
cat > "$doc/copyright" <<COPYRIGHT
hoophop, a single-player casual 3D game.

Copyright © 2026-2027 The hoophop developers <developers@hoophop.example>
License: no licence has been granted; all rights reserved by the developers.

The DejaVu fonts the game draws its text with are not part of this package: it depends on
fonts-dejavu-core, whose own copyright file covers them.
COPYRIGHT
changes_date="$(date -u -R -d "@$SOURCE_DATE_EPOCH")"
printf 'hoophop (%s) unstable; urgency=medium\n\n  * Built from commit %s.\n\n -- %s  %s\n' \
  "$version" "$(git rev-parse --short=12 HEAD 2>/dev/null || echo unknown)" \
  "The hoophop developers <developers@hoophop.example>" "$changes_date" | gzip -9 -n > "$doc/changelog.gz"

# Every file the package ships is readable by all and written by root alone.
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage/usr/games/hoophop"

# dpkg-shlibdeps reads the package's name from a control file in debian/ of the folder it runs in.
printf 'Source: hoophop\n\nPackage: hoophop\nArchitecture: any\n' > "$work/debian/control"
shlibs="$(cd "$work" && dpkg-shlibdeps -O debian/hoophop/usr/games/hoophop | sed -n 's/^shlibs:Depends=//p')"
[[ -n "$shlibs" ]] || { echo "package: dpkg-shlibdeps found no dependencies" >&2; exit 1; }
# SDL and libepoxy open the GL and EGL libraries at run time; the fonts are files the game reads.
depends="$shlibs, fonts-dejavu-core, libgl1, libegl1"

mkdir -p "$stage/DEBIAN"
cat > "$stage/DEBIAN/control" <<CONTROL
Package: hoophop
Version: $version
Architecture: $arch
Maintainer: The hoophop developers <developers@hoophop.example>
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $depends
Recommends: libgl1-mesa-dri
Section: games
Priority: optional
Homepage: https://hoophop.example/
Description: casual 3D game of throwing balls through hoops
 Hop from platform to platform, throw basketballs through hoops, knock
 enemies down and reach the finish platform to win the level and its coins.
 Grey hoops without a net are decoys, chasers end the level if they reach
 the player, and some hoops ride a moving carriage.
 .
 Played with a mouse, a touch screen or the keyboard, in a window or full
 screen.
CONTROL
# md5sums, as dpkg keeps for every installed file.
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum > DEBIAN/md5sums)
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

deb="$out/hoophop_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
