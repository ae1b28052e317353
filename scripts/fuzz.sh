#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs them.
#
#   scripts/fuzz.sh [--seconds N] [--keep-going] [--replay] [TARGET...]
#
#   --seconds N   fuzz each target for N seconds (default 30)
#   --keep-going  go on after a crash, leak, timeout or out-of-memory input
#                 (each one found is still kept and fails the run)
#   --replay      only run each target once over its seed corpus (fast; for CI)
#   TARGET        names such as oemdev or profile (default: every target)
#
# The build folder is build-fuzz; its configure line is
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DD47_FUZZ=ON
# (tests/fuzz/CMakeLists.txt then compiles the whole tree with coverage,
# AddressSanitizer and UndefinedBehaviorSanitizer). New inputs that a run finds
# go to build-fuzz/corpus/TARGET; a failing input is written to
# build-fuzz/crashers/TARGET/ and the script exits with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=30
replay=0
keep_going=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --replay) replay=1; shift ;;
    --keep-going) keep_going=1; shift ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

command -v clang++ >/dev/null || scripts/install-deps.sh

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DD47_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzzers

if [ ${#targets[@]} -eq 0 ]; then
  for source in tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    [ -x "$build/bin/${name}_fuzz" ] && targets+=("$name")
  done
fi

# Inputs as large as a full private DEVMODE record and then some.
options=(-max_len=8192 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
failed=()
for name in "${targets[@]}"; do
  fuzzer="$build/bin/${name}_fuzz"
  seeds="tests/fuzz/corpus/$name"
  crashers="$build/crashers/$name"
  mkdir -p "$crashers"
  echo "== $name"
  if [ "$replay" -eq 1 ]; then
    run=("$fuzzer" "${options[@]}" -runs=0 "$seeds")
  else
    work="$build/corpus/$name"
    mkdir -p "$work"
    run=("$fuzzer" "${options[@]}" -max_total_time="$seconds" -artifact_prefix="$crashers/" "$work" "$seeds")
    if [ "$keep_going" -eq 1 ]; then
      run+=(-fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1)
    fi
  fi
  found_before=$(ls "$crashers" | wc -l)
  if ! "${run[@]}" || [ "$(ls "$crashers" | wc -l)" -ne "$found_before" ]; then
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
echo "all fuzz targets passed"
