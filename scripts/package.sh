#!/usr/bin/env bash
# Builds the Debian package: a Release tree (tests and benchmarks left out; the package preset of
# CMakePresets.json, in build-pkg, or in STAMPLET_PKG_BUILD_DIR when set), then CPack. Prints the
# package's path; install it with: sudo apt-get install ./build-pkg/stamplet_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/presets.sh

# Build tools, Qt and X11 development files; `file` and dpkg-shlibdeps (from build-essential's
# dpkg-dev) let CPack compute the package's Depends.
scripts/install-deps.sh --runtime

use_preset package "${STAMPLET_PKG_BUILD_DIR:-}"
cmake "${PRESET_CONFIGURE[@]}"
cmake --build "${PRESET_BUILD[@]}" -j"$(nproc)"
rm -f "$PRESET_DIR"/stamplet_*.deb
(cd "$PRESET_DIR" && cpack -G DEB)
ls "$PRESET_DIR"/stamplet_*.deb
