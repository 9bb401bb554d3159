#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs what the build needs (when missing), builds ZOBEK, copies the
# sample door directory to a fresh folder and starts the door there in LOCAL
# mode on this terminal. The folder is kept, so ZOBEKUTL can be tried on it.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

. "$top/scripts/build_needs.sh"
need=()
add_build_needs
install_needs

cmake -S "$top" -B "$top/build" -DZOBEK_TESTS=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)"

door="$(mktemp -d "${TMPDIR:-/tmp}/zobek-door.XXXXXX")"
cp -r "$top/sample/." "$door/"
echo "Door directory: $door"
cd "$door"
# In LOCAL mode the kit reads no PCBOARD.SYS; the system directory is unused.
"$top/build/zobek" zobek.cfg "$door" LOCAL
