#!/usr/bin/env bash
# Configuring a fresh build says nothing alarming: no package reported missing, no warning.
#   configure.sh <source-dir>
set -uo pipefail
source="$1"
build="$(mktemp -d)"
trap 'rm -rf "$build"' EXIT
if ! out="$(cmake -S "$source" -B "$build" -DKEYFLOW_BUILD_TESTS=OFF 2>&1)"; then
    echo "$out"
    echo "FAIL: configure"
    exit 1
fi
if grep -E 'Could NOT find|CMake Warning|CMake Deprecation Warning' <<<"$out"; then
    echo "FAIL: the configure step reports the lines above"
    exit 1
fi
echo "PASS: the configure step reports nothing missing"
