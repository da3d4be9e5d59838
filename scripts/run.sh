#!/usr/bin/env bash
# Builds Keyflow, installs its portable folder (KEYFLOW_HOME, by default ~/keyflow), puts it in the
# desktop's menu and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
prefix="$(realpath -m "${KEYFLOW_HOME:-$HOME/keyflow}")"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKEYFLOW_BUILD_TESTS=OFF -DKEYFLOW_SANITIZE=OFF
cmake --build build -j "$(nproc)"
cmake --install build --prefix "$prefix"
scripts/register-desktop.sh "$prefix"
exec "$prefix/bin/keyflow"
