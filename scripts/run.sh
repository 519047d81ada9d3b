#!/usr/bin/env bash
# Builds Stamplet (release) and starts the tray program. Extra arguments go to stamplet.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --runtime

build=${STAMPLET_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSTAMPLET_BUILD_TESTS=OFF -DSTAMPLET_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j"$(nproc)"
exec "$build/src/app/stamplet" "$@"
