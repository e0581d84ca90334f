#!/usr/bin/env bash
# Installs what is missing, builds, and starts tessvane with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Its own build folder, so that it never reconfigures the test build.
cmake -S . -B build-app -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSVANE_TESTS=OFF -DTESSVANE_BENCHMARKS=OFF >/dev/null
cmake --build build-app --target tessvane
exec build-app/src/app/tessvane "$@"
