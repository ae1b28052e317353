#!/usr/bin/env bash
# A whole text document printed at 600 dpi, measured in one run on this
# machine (a Release build, in build-release unless BUILD names another):
#   1. document ratio: print-document, with --jobs 1 and with the default
#      (one rendering thread per processor), against the JBIG floor, the sum
#      of pbmtojbg -q times over the same pages' 1-bit rasters (goal: 1.3)
#   2. against the usual pipeline: Ghostscript (-sDEVICE=pbmraw -r600) and
#      pbmtojbg -q on each page, timed as one pipeline (goal: 0.5)
#   3. single pages: bench/print_ratio.sh on a sparse text page of the
#      document and on the sample page (goal: 1.5)
#   4. the peak memory (maximum resident set size) of each run
#
# usage: bench/document_ratio.sh [PDF]
#   PDF defaults to the Nettle manual that Debian's nettle-dev package ships
#   (/usr/share/doc/nettle-dev/nettle.pdf.gz, 111 Letter pages of text).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD:-build-release}
manual=/usr/share/doc/nettle-dev/nettle.pdf.gz
for tool in gs pbmtojbg pdftoppm /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target print-document decode-jobstream >/dev/null
echo "build: $build ($(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")), $(nproc) processors"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export D47_MACHINE_ROOT="$work/machine"

if [ $# -ge 1 ]; then
  pdf=$1
elif [ -f "$manual" ]; then
  pdf="$work/manual.pdf"
  gunzip -c "$manual" >"$pdf"
else
  echo "no document: install nettle-dev (scripts/install-deps.sh) or name a PDF" >&2
  exit 1
fi
pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
echo "document: ${1:-$manual}, $pages pages"

# Runs a command under /usr/bin/time; sets seconds and peak (MB).
measure() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null
  read -r seconds kb <"$work/time"
  peak=$((kb / 1024))
}

"$build/bin/print-document" --quiet "$pdf" -o "$work/warm.prn"  # fonts and files cached
measure "$build/bin/print-document" --quiet --jobs 1 "$pdf" -o "$work/job1.prn"
seq_s=$seconds seq_mb=$peak
measure "$build/bin/print-document" --quiet "$pdf" -o "$work/job.prn"
par_s=$seconds par_mb=$peak
cmp -s "$work/job1.prn" "$work/job.prn" || echo "warning: the job streams of --jobs 1 and the default differ" >&2

# The JBIG floor: the printed pages' own 1-bit rasters, each encoded by pbmtojbg.
"$build/bin/decode-jobstream" "$work/job.prn" --pages "$work/pages" >/dev/null
now() { date +%s%N; }
floor_ns=0
for page in "$work"/pages/*.pbm; do
  t0=$(now)
  pbmtojbg -q "$page" "$work/page.jbg"
  floor_ns=$((floor_ns + $(now) - t0))
done
floor_s=$(awk -v n="$floor_ns" 'BEGIN {printf "%.2f", n / 1e9}')

# The usual pipeline, one process after the other as a shell script runs it.
mkdir "$work/gs"
cat >"$work/pipeline.sh" <<SCRIPT
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pbmraw -r600 -sOutputFile="$work/gs/page-%03d.pbm" "$pdf"
for page in "$work"/gs/page-*.pbm; do pbmtojbg -q "\$page" "\$page.jbg"; done
SCRIPT
measure bash "$work/pipeline.sh"
gs_s=$seconds gs_mb=$peak

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
echo "1. document ratio (goal 1.3), JBIG floor ${floor_s} s:"
echo "   --jobs 1: ${seq_s} s, ratio $(ratio "$seq_s" "$floor_s")"
echo "   default:  ${par_s} s, ratio $(ratio "$par_s" "$floor_s")"
echo "2. against Ghostscript + pbmtojbg -q (goal 0.5): ${gs_s} s"
echo "   --jobs 1: $(ratio "$seq_s" "$gs_s"), default: $(ratio "$par_s" "$gs_s")"
echo "3. single pages (goal 1.5):"
sparse=$(BUILD=$build bash bench/print_ratio.sh 9 "$pdf" 3 | sed -n 's/^ratio: //p')
sample=$(BUILD=$build bash bench/print_ratio.sh 9 | sed -n 's/^ratio: //p')
echo "   sparse text page (page 3 of the document): $sparse"
echo "   sample page: $sample"
echo "4. peak memory: --jobs 1 ${seq_mb} MB, default ${par_mb} MB, Ghostscript pipeline ${gs_mb} MB"
