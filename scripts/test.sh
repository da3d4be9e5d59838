#!/usr/bin/env bash
# Builds Keyflow and runs every check: formatting, the run command's Release build, static analysis
# of the program's sources, and the test suite built with address and undefined-behaviour
# sanitizers (widgets offscreen; the Release build's install in a real window under Xvfb, through
# the desktop validators and as a portable folder).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"

scripts/deps.sh --test

echo "== formatting"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"

# The builds have folders of their own and set every option each time, so whatever the run command
# left in build/ never changes what is tested; a stage that finds no test fails.
# The run command's build: optimisation brings warnings of its own, and they are errors too. The
# benchmarks are built with it, as they are measured.
echo "== release build"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DKEYFLOW_BUILD_TESTS=OFF -DKEYFLOW_BUILD_BENCH=ON \
    -DKEYFLOW_SANITIZE=OFF
cmake --build build-release -j "$jobs"

# Static analysis reads the Release build's compilation database and waits for nothing else: it
# runs beside the sanitizer build and its tests, at a lower priority than they, and is reported
# after them.
tidy_log="$(mktemp)"
nice -n 10 scripts/tidy.sh build-release >"$tidy_log" 2>&1 &
tidy_pid=$!
trap 'kill "$tidy_pid" 2>/dev/null; rm -f "$tidy_log"' EXIT

echo "== sanitizers"
status=0
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKEYFLOW_BUILD_TESTS=ON -DKEYFLOW_SANITIZE=ON \
    -DKEYFLOW_INSTALLED_BUILD="$PWD/build-release" || status=1
if ((status == 0)); then
    cmake --build build-asan -j "$jobs" || status=1
fi
if ((status == 0)); then
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs" || status=1
fi

echo "== static analysis"
wait "$tidy_pid" || status=1
cat "$tidy_log"
exit "$status"
