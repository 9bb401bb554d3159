#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package of ZOBEK: a clean Release build of the two
# programs with Debian's own build flags (dpkg-buildflags, hardening on),
# then `cpack -G DEB`. Installs what the build needs when it is missing.
#
#   bash scripts/package.sh [BUILD_DIR]     (default build-package)
#
# prints the package's path: BUILD_DIR/zobek_VERSION_ARCH.deb. Install it
# with `sudo apt install ./BUILD_DIR/zobek_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build-package}"

. scripts/build_needs.sh
need=()
add_build_needs
# dpkg-buildflags and dpkg-shlibdeps; cpack finds the programs with file.
command -v dpkg-shlibdeps >/dev/null || need+=(dpkg-dev)
command -v file >/dev/null || need+=(file)
install_needs

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads CXXFLAGS and LDFLAGS when it first configures a build; the
# preprocessor's flags (_FORTIFY_SOURCE) go with the compiler's.
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS

rm -rf "$out"
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DZOBEK_TESTS=OFF >/dev/null
cmake --build "$out" -j"${ZOBEK_JOBS:-$(nproc)}"
(cd "$out" && cpack -G DEB >/dev/null)
ls "$out"/zobek_*.deb
