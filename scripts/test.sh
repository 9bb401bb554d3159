#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs what the build needs (when missing), builds ZOBEK with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test;
# then builds the Debian package and checks it.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/build_needs.sh
need=()
add_build_needs
command -v python3 >/dev/null || need+=(python3)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || need+=(libgmock-dev)
# The web export's pages are tested in a real browser.
command -v chromium >/dev/null || need+=(chromium)
# ... and in the text browsers, with tidy looking over the markup.
command -v lynx >/dev/null || need+=(lynx)
command -v w3m >/dev/null || need+=(w3m)
command -v tidy >/dev/null || need+=(tidy)
# The real mailer of the network tests (two of them on loopback).
[ -x /usr/sbin/binkd ] || command -v binkd >/dev/null || need+=(binkd)
# The real tosser of the network tests, as a hub and as a board's own, with
# the zip and unzip it packs and unpacks its bundles with.
command -v crashmail >/dev/null || need+=(crashmail)
command -v zip >/dev/null || need+=(zip)
command -v unzip >/dev/null || need+=(unzip)
# The Debian package is built and checked as a sysop gets it.
command -v dpkg-shlibdeps >/dev/null || need+=(dpkg-dev)
command -v file >/dev/null || need+=(file)
command -v lintian >/dev/null || need+=(lintian)
command -v groff >/dev/null || need+=(groff-base)
command -v man >/dev/null || need+=(man-db)
# The fuzz targets: clang and its fuzzer runtime.
command -v clang++ >/dev/null || need+=(clang)
ls "$(clang++ --print-resource-dir 2>/dev/null)"/lib/linux/libclang_rt.fuzzer-*.a >/dev/null 2>&1 ||
  need+=(libclang-rt-14-dev)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update
  # binkd's package would start a mailer service: the tests start their own.
  # A policy-rc.d that refuses keeps every service down during the install.
  policy=/usr/sbin/policy-rc.d
  made_policy=""
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
    $SUDO chmod +x "$policy"
    made_policy=1
  fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${need[@]}" ||
    { [ -z "$made_policy" ] || $SUDO rm -f "$policy"; exit 1; }
  [ -z "$made_policy" ] || $SUDO rm -f "$policy"
fi

cmake -S . -B build-test -DZOBEK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DZOBEK_TESTS=ON
cmake --build build-test -j"$(nproc)"
cd build-test
ctest --output-on-failure -j"$(nproc)"
cd ..

# The Debian package from a clean Release build: its contents, lintian, and
# the unpacked programs at work.
bash scripts/package.sh build-package
python3 tests/scripts/package_test.py build-package

# Every fuzz target (fuzz/) over its seed corpus once: an input that ever
# broke something must keep passing.
[ -f build-fuzz/CMakeCache.txt ] || export CXX=clang++
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOBEK_FUZZ=ON -DZOBEK_TESTS=OFF
cmake --build build-fuzz -j"$(nproc)"
cd build-fuzz
ctest --output-on-failure -j"$(nproc)"
cd ..
