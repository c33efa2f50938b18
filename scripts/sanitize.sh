#!/usr/bin/env bash
# Builds the test binary under AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# (or $SANITIZE_DIR) and runs its GoogleTest tests there; any finding fails the run. The
# end-to-end, fuzz and packaging tests are left to the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SANITIZE_DIR:-build-asan}

# Set before the build too: the asset generator and the test listing run under the sanitizers
# while building.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# gcc 12's leak checker can die walking a loaded module's dynamic TLS at exit (a stale entry of
# glibc's thread vector): it is not told of those blocks, and reads static TLS and the heap only.
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0
# Under the sanitizers a question costs several times as much; a few thousand of them still pass
# through every stage, many game overs and some clears.
export HIRARI_SOAK_QUESTIONS=3000

# Debug: unoptimised, it builds in half the time of an optimised build, which the slower tests
# do not make up for; and assertions are on.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DHIRARI_SANITIZE=ON >/dev/null
# The test binary brings the sound module and the generated Data files with it.
cmake --build "$build" -j "$(nproc)" --target hirari_tests
ctest --test-dir "$build" -L '^unit$' --no-tests=error --output-on-failure -j "$(nproc)"
