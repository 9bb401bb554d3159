#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the benchmarks (Release; and the searches once more in the build
# type a plain `cmake -S . -B build` gives) and prints the speed table:
# every case in a process of its own, so that its peak memory is its own.
# Needs about 11 GB free under $TMPDIR (or /tmp) for the largest case (the
# web site of a million ads and its copy), which the report removes again.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DZOBEK_BENCH=ON -DZOBEK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j4 --target speed_report >/dev/null
# No build type given: what the sysop's build gets.
cmake -S . -B build-bench-default -DZOBEK_BENCH=ON -DZOBEK_TESTS=OFF >/dev/null
cmake --build build-bench-default -j4 --target speed_report >/dev/null
report=build-bench/speed_report
default_report=build-bench-default/speed_report
echo "| case | records | ZOBEK (median) | yardstick (median) | ratio | peak RSS |"
echo "|---|---|---|---|---|---|"
for n in 10000 100000 1000000; do "$report" compact "$n"; done
"$report" compact 10000 20
"$report" search 1000000
"$report" search 1000000 20
"$report" search-newest 1000000
"$report" notice 1000000
"$default_report" search 1000000 | sed 's/^| keyword search |/| keyword search, default build |/'
"$default_report" search 1000000 20 | sed 's/^| keyword search, 20 categories |/| keyword search, 20 categories, default build |/'
"$report" names 100000 10000
"$report" names 100000 50000
"$report" names 1000000 500000
"$report" names-io 1000000 500000
for n in 1000 100000 1000000; do "$report" web "$n"; done
for n in 100000 1000000; do "$report" web-again "$n"; done
cmake --build build-bench -j4 --target zobekutl >/dev/null
python3 bench/web_search_bench.py build-bench/zobekutl 1000000 zebra bubu bugle "bubu kaka"
for n in 10000 100000 1000000; do "$report" net-export "$n"; done
for n in 10000 100000 1000000; do "$report" net-import "$n"; done
for n in 10000 100000 1000000; do "$report" net-align "$n"; done
"$report" net-export 100000 floor
"$report" net-import 100000 floor
"$report" net-import 100000 safe-floor
"$report" flood 20
