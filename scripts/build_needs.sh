# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the scripts that build ZOBEK (run-local.sh, package.sh,
# test.sh): the Debian packages every build needs, and the install of what
# a script found missing.

# Adds to the array `need` the build's tools and libraries that are not
# installed.
add_build_needs() {
  command -v cmake >/dev/null || need+=(cmake)
  command -v g++ >/dev/null || need+=(g++)
  command -v make >/dev/null || need+=(make)
  [ -f /usr/include/CLI/CLI.hpp ] || need+=(libcli11-dev)
  [ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
  [ -f /usr/include/sqlite3.h ] || need+=(libsqlite3-dev)
  # ARCmail bundles of the network exchange (zip, read and written through
  # the library, never by a program).
  [ -f /usr/include/archive.h ] || need+=(libarchive-dev)
}

# Installs the packages named in `need`, if any (through sudo unless this
# is root).
install_needs() {
  [ ${#need[@]} -gt 0 ] || return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${need[@]}"
}
