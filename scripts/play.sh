#!/usr/bin/env bash
# Installs what is missing, builds and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the game, in a folder of its own: no tests, benchmarks or their packages on the way.
export BUILD_DIR=${BUILD_DIR:-build-game}
export DEPS_ARGS=--game
export CMAKE_ARGS="-DBUILD_TESTING=OFF ${CMAKE_ARGS:-}"
scripts/build.sh
exec "$BUILD_DIR/hirari-mojidama"
