#!/usr/bin/env bash
# Installs what the build needs (when missing), builds ZOBEK, copies the
# sample door directory to a fresh folder and starts the door there in LOCAL
# mode on this terminal. The folder is kept, so ZOBEKUTL can be tried on it.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v make >/dev/null || need+=(make)
[ -f /usr/include/CLI/CLI.hpp ] || need+=(libcli11-dev)
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
[ -f /usr/include/sqlite3.h ] || need+=(libsqlite3-dev)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${need[@]}"
fi

cmake -S "$top" -B "$top/build" -DZOBEK_TESTS=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)"

door="$(mktemp -d "${TMPDIR:-/tmp}/zobek-door.XXXXXX")"
cp -r "$top/sample/." "$door/"
echo "Door directory: $door"
cd "$door"
# In LOCAL mode the kit reads no PCBOARD.SYS; the system directory is unused.
"$top/build/zobek" zobek.cfg "$door" LOCAL
