#!/usr/bin/env bash
# Whole documents printed at 600 dpi, measured in one run on this machine (a
# Release build), on a text manual and on a picture-heavy document. Each
# document's commands take turns RUNS times and their medians are compared:
#   1. the default (rendering threads: the processors, at most 4) against
#      the JBIG floor, the sum of pbmtojbg -q times over the same pages'
#      1-bit rasters (goal: 1.2)
#   2. the default against the usual pipeline: Ghostscript (-sDEVICE=pbmraw
#      -r600) and pbmtojbg -q on each page, one process after the other
#      (goal: 1.0)
#   3. --unbanded against banded, both --jobs 1 (goal: 1.1)
#   4. the peak memory (maximum resident set size) of the default (goal:
#      under 1 GiB)
# and, from one more default run, each thread's time on a processor and
# asleep (bench/thread_times.py): whether the printing thread (the plug-in,
# its JBIG encoder first) or the rendering threads bound the run,
# and then single pages: bench/print_ratio.sh on a sparse text page of the
# manual and on the sample page (goal: 1.5). Job streams are compared
# across runs and between --jobs 1 and the default: they must not differ.
# Other work on the machine moves every figure: the load average is shown
# before and after.
#
# usage: bench/document_ratio.sh [PDF...]
#   PDF: the documents (default: the Nettle manual that Debian's nettle-dev
#   package ships, 111 Letter pages of text, and the 30 A4 pages of
#   pictures and line art that scripts/make-picture-pdf.py writes)
#   RUNS: the turns of each command (default 3)
#   BUILD: the build folder (default build-release), BUILD_TYPE its type (default Release)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/median.sh

build=${BUILD:-build-release}
runs=${RUNS:-3}
manual=/usr/share/doc/nettle-dev/nettle.pdf.gz
for tool in gs pbmtojbg pdftoppm pdfinfo python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" >/dev/null
cmake --build "$build" --target print-document decode-jobstream >/dev/null
echo "build: $build ($(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")), $(nproc) processors"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export D47_MACHINE_ROOT="$work/machine"

documents=("$@")
if [ ${#documents[@]} -eq 0 ]; then
  [ -f "$manual" ] || { echo "no manual: install nettle-dev (scripts/install-deps.sh) or name PDFs" >&2; exit 1; }
  gunzip -c "$manual" >"$work/manual.pdf"
  python3 scripts/make-picture-pdf.py "$work/pictures.pdf"
  documents=("$work/manual.pdf" "$work/pictures.pdf")
fi

# Runs a command under /usr/bin/time; sets seconds and peak (MB).
measure() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null
  read -r seconds kb <"$work/time"
  peak=$((kb / 1024))
}
now() { date +%s%N; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
same() { cmp -s "$1" "$2" || echo "warning: $3" >&2; }

# The sum of pbmtojbg -q times over the pages of a job stream.
floor_seconds() {
  rm -rf "$work/pages"
  "$build/bin/decode-jobstream" "$1" --pages "$work/pages" >/dev/null
  local ns=0 t0
  for page in "$work"/pages/*.pbm; do
    t0=$(now)
    pbmtojbg -q "$page" "$work/page.jbg"
    ns=$((ns + $(now) - t0))
  done
  awk -v n="$ns" 'BEGIN {printf "%.2f", n / 1e9}'
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for pdf in "${documents[@]}"; do
  echo "document: $(basename "$pdf"), $(pdfinfo "$pdf" | sed -n 's/^Pages: *//p') pages"
  mkdir -p "$work/gs"
  cat >"$work/pipeline.sh" <<SCRIPT
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pbmraw -r600 -sOutputFile="$work/gs/page-%03d.pbm" "$pdf"
for page in "$work"/gs/page-*.pbm; do pbmtojbg -q "\$page" "\$page.jbg"; done
SCRIPT
  "$build/bin/print-document" --quiet "$pdf" -o "$work/first.prn"  # fonts and files cached
  default_s=() default_mb=() banded_s=() unbanded_s=() gs_s=() floor_s=()
  for ((r = 0; r < runs; r++)); do
    measure "$build/bin/print-document" --quiet "$pdf" -o "$work/default.prn"
    default_s+=("$seconds") default_mb+=("$peak")
    same "$work/first.prn" "$work/default.prn" "the job stream changed from one run to the next"
    measure "$build/bin/print-document" --quiet --jobs 1 "$pdf" -o "$work/banded.prn"
    banded_s+=("$seconds")
    same "$work/default.prn" "$work/banded.prn" "the job streams of --jobs 1 and the default differ"
    measure "$build/bin/print-document" --quiet --jobs 1 --unbanded "$pdf" -o "$work/unbanded.prn"
    unbanded_s+=("$seconds")
    rm -rf "$work/gs"/*
    measure bash "$work/pipeline.sh"
    gs_s+=("$seconds")
    floor_s+=("$(floor_seconds "$work/default.prn")")
  done
  default=$(median "${default_s[@]}") floor=$(median "${floor_s[@]}") gs=$(median "${gs_s[@]}")
  banded=$(median "${banded_s[@]}") unbanded=$(median "${unbanded_s[@]}")
  echo "   medians of $runs: default ${default} s, JBIG floor ${floor} s, Ghostscript + pbmtojbg ${gs} s,"
  echo "   --jobs 1 banded ${banded} s, unbanded ${unbanded} s"
  echo "1. default / JBIG floor (goal 1.2): $(ratio "$default" "$floor")"
  echo "2. default / Ghostscript + pbmtojbg -q (goal 1.0): $(ratio "$default" "$gs")"
  echo "3. --unbanded / banded, --jobs 1 (goal 1.1): $(ratio "$unbanded" "$banded")"
  echo "4. peak memory of the default (goal under 1024 MB): $(median "${default_mb[@]}") MB"
  echo "   where the default's time goes (one more run; blocked renderers wait for the printing thread):"
  python3 bench/thread_times.py "$build/bin/print-document" --quiet "$pdf" -o "$work/threads.prn" | sed 's/^/   /'
  same "$work/default.prn" "$work/threads.prn" "the job stream changed from one run to the next"
done
echo "5. single pages (goal 1.5):"
if [ -f "$work/manual.pdf" ]; then
  echo "   sparse text page (page 3 of the manual): $(BUILD=$build bash bench/print_ratio.sh 9 "$work/manual.pdf" 3 |
    sed -n 's/^ratio: //p')"
fi
echo "   sample page: $(BUILD=$build bash bench/print_ratio.sh 9 | sed -n 's/^ratio: //p')"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
