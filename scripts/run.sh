#!/usr/bin/env bash
# Installs what is missing, builds, and starts tessvane with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSVANE_BENCHMARKS=OFF >/dev/null
cmake --build build --target tessvane
exec build/src/app/tessvane "$@"
