#!/usr/bin/env bash
# Keeps the fuzz targets building and running: builds them with clang into BUILD_DIR and gives
# each a fixed number of inputs (a count, not a time, so a slow machine passes too).
# Usage: tests/fuzz_smoke.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1; out=$2
CXX=clang++ cmake -S "$src/fuzz" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j "$(nproc)" >/dev/null
for t in "$out"/fuzz_*; do
  [ -x "$t" ] || continue
  corpus=$(mktemp -d)
  QT_QPA_PLATFORM=offscreen "$t" -runs=3000 -seed=1 "$corpus" >/dev/null 2>&1 || { echo "$(basename "$t") failed"; exit 1; }
  rm -rf "$corpus"
  echo "$(basename "$t") ran 3000 inputs"
done
