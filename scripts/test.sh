#!/usr/bin/env bash
# Builds Stamplet with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors,
# and runs every test: unit, widget (offscreen) and end-to-end (under Xvfb). The tree is the test
# preset's (CMakePresets.json); STAMPLET_TEST_BUILD_DIR puts it elsewhere. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/presets.sh

scripts/install-deps.sh --test
scripts/check-format.sh
scripts/check-shell.sh

use_preset test "${STAMPLET_TEST_BUILD_DIR:-}"
cmake "${PRESET_CONFIGURE[@]}"
cmake --build "${PRESET_BUILD[@]}" -j"$(nproc)"
ctest "${PRESET_TEST[@]}" -j"$(nproc)" "$@"
