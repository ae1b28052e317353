#!/usr/bin/env bash
# Builds the package and runs the sample: for now the render plug-in is
# loaded the way the print system loads it and identifies itself.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja
cmake --build build
build/bin/print-document --identify
