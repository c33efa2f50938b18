#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or $BUILD_DIR).
# DEPS_ARGS=--game installs only the game's packages.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh ${DEPS_ARGS:-}
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$(nproc)"
