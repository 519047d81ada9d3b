#!/usr/bin/env bash
# Renders the PNG sizes of the icons from their SVGs into data/icons/hicolor/<size>/apps/: the
# launcher icon and the three panel icons. GTK panels load an SVG only through gdk-pixbuf's SVG
# loader (librsvg2-common), which a minimal install lacks; with PNGs beside the SVGs every panel
# draws the icons. The PNGs are committed, so building Stamplet never needs a rasteriser: run
# this again after changing any SVG in data/icons/hicolor/scalable/apps/, and commit the result.
# Needs rsvg-convert: scripts/install-deps.sh --icons installs it.
set -euo pipefail
cd "$(dirname "$0")/../.."

if ! command -v rsvg-convert >/dev/null; then
    echo "scripts/icons/render.sh: rsvg-convert not found; install it with: scripts/install-deps.sh --icons" >&2
    exit 1
fi

# The icons that get PNGs; every one has its SVG in the scalable folder. Keep this list and the
# sizes in step with cmake/StampletInstall.cmake and data/stamplet.qrc.
icons=(stamplet stamplet-symbolic stamplet-ready-symbolic stamplet-copied-symbolic)
# The sizes panels, menus and launchers ask the hicolor theme for.
sizes=(16 22 24 32 48 64 128 256)

for icon in "${icons[@]}"; do
    source_svg=data/icons/hicolor/scalable/apps/$icon.svg
    for size in "${sizes[@]}"; do
        out_dir="data/icons/hicolor/${size}x${size}/apps"
        mkdir -p "$out_dir"
        rsvg-convert --width "$size" --height "$size" --output "$out_dir/$icon.png" "$source_svg"
        echo "$out_dir/$icon.png"
    done
done
