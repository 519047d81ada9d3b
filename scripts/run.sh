#!/usr/bin/env bash
# Builds Stamplet (release) and starts the tray program. Extra arguments go to stamplet.
# The tree is the release preset's (CMakePresets.json); STAMPLET_BUILD_DIR puts it elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/presets.sh

scripts/install-deps.sh --runtime

use_preset release "${STAMPLET_BUILD_DIR:-}"
cmake "${PRESET_CONFIGURE[@]}"
cmake --build "${PRESET_BUILD[@]}" -j"$(nproc)"
exec "$PRESET_DIR/src/app/stamplet" "$@"
