#!/usr/bin/env bash
# Builds Keyflow and runs every check: formatting, the test suite (widgets offscreen, the installed
# program under Xvfb), static analysis, and the suite again with address and undefined-behaviour
# sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"

scripts/deps.sh --test

echo "== formatting"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"

# The test builds have folders of their own and set every option each time, so whatever the run
# command left in build/ never changes what is tested; a stage that finds no test fails.
echo "== build and test"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEYFLOW_BUILD_TESTS=ON -DKEYFLOW_SANITIZE=OFF
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure --no-tests=error -j "$jobs"

# The run command's build: optimisation brings warnings of its own, and they are errors too.
echo "== release build"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DKEYFLOW_BUILD_TESTS=OFF -DKEYFLOW_SANITIZE=OFF
cmake --build build-release -j "$jobs"

echo "== static analysis"
scripts/tidy.sh build-test

echo "== sanitizers"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKEYFLOW_BUILD_TESTS=ON -DKEYFLOW_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs" -LE realwindow
