#!/usr/bin/env bash
# Installs what the build needs, builds the package, prints the sample
# document through the render plug-in into a job stream file, and decodes
# the job's pages next to it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build --target print-document decode-jobstream

out=build/sample
rm -rf "$out"
mkdir -p "$out"
# The sample prints on a machine of its own, not the user's default one.
build/bin/print-document --root "$out/machine" tests/fixtures/sample.pdf -o "$out/sample.prn"
build/bin/decode-jobstream "$out/sample.prn" --pages "$out/pages"
echo
echo "job stream:     $out/sample.prn"
echo "decoded pages:  $out/pages/ ($(ls "$out/pages" | tr '\n' ' '))"
