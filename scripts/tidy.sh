#!/usr/bin/env bash
# Runs clang-tidy with the project's checks over every source of the program.
#   scripts/tidy.sh <build-dir with compile_commands.json>
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
mapfile -t sources < <(git ls-files 'main.cpp' 'app/*.cpp' 'practice/*.cpp' 'keyboard/*.cpp' 'records/*.cpp' 'saving/*.cpp' 'store/*.cpp' 'sqlite/*.cpp' 'support/*.cpp' 'modules/*.cpp' 'words/*.cpp' 'tools/*.cpp')
log="$(mktemp)"
# xargs exits non-zero when any run reports a finding.
printf '%s\0' "${sources[@]}" | xargs -0 -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet >"$log" 2>&1
status=$?
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated' "$log" || true
rm -f "$log"
exit "$status"
