#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A busy board on this machine: 32 door processes on one door directory for
# a minute, session after session, each placing ads, deleting one and
# leaving, while the utility is started again and again. Checks afterwards
# that nothing was lost, torn or reported falsely. Not part of the suite.
#
#   bash scripts/busy_board.sh [NODES [SECONDS]]
#
# Uses the test build of scripts/test.sh (build-test), building it first
# when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build-test/programs_tests ] || {
  cmake -S . -B build-test -DZOBEK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DZOBEK_TESTS=ON
  cmake --build build-test -j"$(nproc)" --target programs_tests
}
ZOBEK_NODES="${1:-32}" ZOBEK_SECONDS="${2:-60}" \
  exec build-test/programs_tests --gtest_also_run_disabled_tests \
  --gtest_filter='BusyBoardTest.DISABLED_ThirtyTwoNodesForAMinute'
