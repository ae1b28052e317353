#!/usr/bin/env bash
# How much longer print-document takes to print a 600-dpi A4 page of a
# typical text document from its 24-bit raster (a PPM file) than JBIG-KIT's
# pbmtojbg takes to encode the same page's 1-bit raster with the library's
# defaults. Both run alternately, several times; the medians are compared.
#
# usage: bench/print_ratio.sh [RUNS [PDF PAGE]]
#   PDF PAGE: the page to print (default: page 1 of the sample document)
#   BUILD: the build folder (default build-release), BUILD_TYPE its type (default Release)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/median.sh

runs=${1:-9}
pdf=${2:-tests/fixtures/sample.pdf}
number=${3:-1}
build=${BUILD:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" >/dev/null
cmake --build "$build" --target print-document decode-jobstream >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export D47_MACHINE_ROOT="$work/machine"

# The page at 600 dpi, as 24 bits, and the same page at 1 bit as the
# printer receives it.
pdftoppm -r 600 -f "$number" -l "$number" -singlefile "$pdf" "$work/page"
"$build/bin/print-document" "$work/page.ppm" -o "$work/warm.prn"
"$build/bin/decode-jobstream" "$work/warm.prn" --pages "$work/pages" >/dev/null
cp "$work/pages/page-001.pbm" "$work/page.pbm"

now() { date +%s%N; }
print_times=()
jbig_times=()
for ((i = 0; i < runs; i++)); do
  t0=$(now)
  "$build/bin/print-document" "$work/page.ppm" -o "$work/job.prn"
  t1=$(now)
  pbmtojbg -q "$work/page.pbm" "$work/page.jbg"
  t2=$(now)
  print_times+=($(((t1 - t0) / 1000)))
  jbig_times+=($(((t2 - t1) / 1000)))
done

print_us=$(median "${print_times[@]}")
jbig_us=$(median "${jbig_times[@]}")
echo "build: $build ($(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt"))"
echo "page: $(head -c 20 "$work/page.ppm" | sed -n 2p) (24-bit PPM), 1-bit $(sed -n 2p "$work/page.pbm")"
echo "print-document: median ${print_us} us over $runs runs"
echo "pbmtojbg -q:    median ${jbig_us} us over $runs runs"
awk -v a="$print_us" -v b="$jbig_us" 'BEGIN {printf "ratio: %.2f\n", a / b}'
