#!/usr/bin/env bash
# Builds Stamplet with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors,
# and runs every test: unit, widget (offscreen) and end-to-end (under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test
scripts/check-format.sh

build=${STAMPLET_TEST_BUILD_DIR:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DSTAMPLET_SANITIZE=ON -DSTAMPLET_WERROR=ON -DSTAMPLET_BUILD_BENCHMARKS=ON \
    -DSTAMPLET_INSTALL_TEST=ON
cmake --build "$build" -j"$(nproc)"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300 "$@"
