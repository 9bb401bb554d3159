#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the fuzz targets with clang (in build-fuzz/) and runs each for
# SECONDS (default 60) in turn, starting from its seed corpus and its
# dictionary. New corpus entries go to a scratch folder, build-fuzz/scratch/
# <target>/ (or $FUZZ_SCRATCH/<target>/), kept from run to run; whatever a
# target finds goes to build-fuzz/scratch/found/. For each target it prints
# how many inputs ran and whether it found anything; the exit status is 1
# when one did.
#
#   bash fuzz/run.sh [SECONDS] [TARGET...]
#
# FUZZ_JOBS=N runs N targets at once (at most 4); FUZZ_BUILD_JOBS sets the
# build's parallelism (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
jobs=${FUZZ_JOBS:-1}
[ "$jobs" -ge 1 ] && [ "$jobs" -le 4 ] || { echo "FUZZ_JOBS must be 1 to 4" >&2; exit 2; }
build=build-fuzz
scratch=${FUZZ_SCRATCH:-$build/scratch}

command -v clang++ >/dev/null || { echo "fuzz/run.sh needs clang (apt-get install clang)" >&2; exit 2; }
# The compiler is chosen when the folder is first made.
[ -f "$build/CMakeCache.txt" ] || export CXX=clang++
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOBEK_FUZZ=ON -DZOBEK_TESTS=OFF >/dev/null
cmake --build "$build" -j"${FUZZ_BUILD_JOBS:-4}" >/dev/null

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for src in fuzz/*_fuzz.cc; do
    name=$(basename "$src" _fuzz.cc)
    targets+=("$name")
  done
fi

# The whole-session targets take inputs of a door directory's size.
max_len() {
  case "$1" in
    door | utility | drop_file_auto) echo 32768 ;;
    zobek_cnf | category_dat | people_fil) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

mkdir -p "$scratch/found" "$scratch/logs"

fuzz_one() {
  local target=$1
  local binary=$build/fuzz/fuzz_$target
  local log=$scratch/logs/$target.log
  [ -x "$binary" ] || { echo "$target: no such target" >&2; return 2; }
  mkdir -p "$scratch/$target"
  local dict=()
  [ -f "fuzz/dict/$target.dict" ] && dict=(-dict="fuzz/dict/$target.dict")
  local status=0
  "$binary" "$scratch/$target" "fuzz/corpus/$target" "${dict[@]}" \
    -max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=30 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$scratch/found/$target-" \
    >"$log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    printf '%-16s %12s runs in %ss, nothing found\n' "$target" "${runs:-?}" "$seconds"
  else
    local found
    found=$(sed -n 's/.*Test unit written to //p' "$log" | tail -1)
    printf '%-16s %12s runs, FOUND something: %s (log: %s)\n' "$target" "${runs:-?}" \
      "${found:-see the log}" "$log"
    grep -m1 -A2 -E 'property broken|ERROR: (AddressSanitizer|libFuzzer)|runtime error' "$log" |
      sed 's/^/    /' || true
    return 1
  fi
}

failed=0
running=0
for target in "${targets[@]}"; do
  if [ "$jobs" -eq 1 ]; then
    fuzz_one "$target" || failed=1
  else
    fuzz_one "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done

if [ "$failed" -ne 0 ]; then
  echo "Something was found: mend it, keep the input in fuzz/corpus/<target>/ and run again."
fi
exit "$failed"
