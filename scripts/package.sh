#!/usr/bin/env bash
# Builds the Debian package: a Release tree (tests and benchmarks left out; the package preset of
# CMakePresets.json, in build-pkg, or in STAMPLET_PKG_BUILD_DIR when set), then CPack. Prints the
# package's path.
# Usage: scripts/package.sh [--install]
#   --install   then installs the package with apt-get (through sudo when not run as root),
#               which also installs the Qt 6 runtime it needs. Remove it with:
#               sudo apt-get remove stamplet
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/presets.sh

install=false
case "${1:-}" in
"") ;;
--install) install=true ;;
*)
  echo "usage: $0 [--install]" >&2
  exit 2
  ;;
esac

# Build tools, Qt and X11 development files; `file` and dpkg-shlibdeps (from build-essential's
# dpkg-dev) let CPack compute the package's Depends.
scripts/install-deps.sh --runtime

use_preset package "${STAMPLET_PKG_BUILD_DIR:-}"
cmake "${PRESET_CONFIGURE[@]}"
cmake --build "${PRESET_BUILD[@]}" -j"$(nproc)"
rm -f "$PRESET_DIR"/stamplet_*.deb
(cd "$PRESET_DIR" && cpack -G DEB)
debs=("$PRESET_DIR"/stamplet_*.deb)
ls "${debs[@]}"

if "$install"; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
    echo "Installing ${debs[0]} with sudo apt-get install (sudo may ask for your password)."
  fi
  # apt-get takes a local package only as a path, hence the ./ for a relative build folder.
  deb=${debs[0]}
  [[ $deb == /* ]] || deb=./$deb
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "$deb"
  echo "Installed. Start Stamplet from the application launcher or run: stamplet"
  echo "Remove it with: sudo apt-get remove stamplet"
fi
