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

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
status=0
# The builds have folders of their own and set every option each time, so whatever the run command
# left in build/ never changes what is tested. The two builds run side by side, each filling the
# other's single-threaded steps. The sanitizer build compiles the sources of a target a few at a
# time (a unity build), which the Release build, compiling each on its own, keeps honest about its
# includes, and with line tables for debug information, all that a sanitizer's report reads. Sources
# that cannot be compiled together (two of a library defining one name) are built again one by one.
# A unity build includes each source as GCC takes a header, where it warns of a class that holds a
# type of the source's own anonymous namespace; the Release build still warns of it in real headers.
asan_build() { # asan_build <unity build ON or OFF>
    local unity_flags=""
    [[ "$1" == ON ]] && unity_flags="-Wno-subobject-linkage"
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKEYFLOW_BUILD_TESTS=ON -DKEYFLOW_SANITIZE=ON \
        -DCMAKE_UNITY_BUILD="$1" -DCMAKE_CXX_FLAGS="$unity_flags" -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
        -DKEYFLOW_INSTALLED_BUILD="$PWD/build-release" &&
        cmake --build build-asan -j "$jobs"
}
(
    asan_build ON || {
        echo "== the unity build failed (above): the sanitizer build compiles the sources one by one"
        asan_build OFF
    }
) >"$logs/asan" 2>&1 &
asan_pid=$!

# The run command's build: optimisation brings warnings of its own, and they are errors too.
echo "== release build"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DKEYFLOW_BUILD_TESTS=OFF -DKEYFLOW_BUILD_BENCH=OFF \
    -DKEYFLOW_SANITIZE=OFF || status=1
((status == 0)) && { cmake --build build-release -j "$jobs" || status=1; }

# Static analysis reads the Release build's compilation database and waits for nothing else: it runs
# beside the sanitizer build and its tests, at a lower priority, and is reported after them.
if ((status == 0)); then
    nice -n 10 scripts/tidy.sh build-release >"$logs/tidy" 2>&1 &
    tidy=$!
fi

echo "== sanitizer build"
wait "$asan_pid" || status=1
cat "$logs/asan"

# Most tests spend their time waiting on timers and other processes, so twice as many run at once as
# there are processors; a stage that finds no test fails.
if ((status == 0)); then
    echo "== tests, with sanitizers"
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$((2 * jobs))" ||
        status=1
fi

if [[ -n "${tidy:-}" ]]; then
    echo "== static analysis"
    wait "$tidy" || status=1
    cat "$logs/tidy"
fi
exit "$status"
