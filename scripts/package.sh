#!/usr/bin/env bash
# Builds the Debian package: a Release tree in build-pkg (tests and benchmarks left out), then
# CPack. Prints the package's path; install it with: sudo apt-get install ./build-pkg/stamplet_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

# Build tools, Qt and X11 development files; `file` and dpkg-shlibdeps (from build-essential's
# dpkg-dev) let CPack compute the package's Depends.
scripts/install-deps.sh --runtime

build=${STAMPLET_PKG_BUILD_DIR:-build-pkg}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSTAMPLET_BUILD_TESTS=OFF -DSTAMPLET_BUILD_BENCHMARKS=OFF -DSTAMPLET_WERROR=OFF
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/stamplet_*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/stamplet_*.deb
