#!/usr/bin/env bash
# Renders the launcher icon's PNG sizes from its SVG into data/icons/hicolor/<size>/apps/.
# The PNGs are committed, so building Stamplet never needs an SVG rasteriser; run this again
# only after changing data/icons/hicolor/scalable/apps/stamplet.svg.
# Needs rsvg-convert (apt-get install librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v rsvg-convert >/dev/null; then
    echo "render-icons.sh: rsvg-convert not found; install it with: apt-get install librsvg2-bin" >&2
    exit 1
fi

source_svg=data/icons/hicolor/scalable/apps/stamplet.svg
# The sizes panels, menus and launchers ask the hicolor theme for.
for size in 16 22 24 32 48 64 128 256; do
    out_dir="data/icons/hicolor/${size}x${size}/apps"
    mkdir -p "$out_dir"
    rsvg-convert --width "$size" --height "$size" --output "$out_dir/stamplet.png" "$source_svg"
    echo "$out_dir/stamplet.png"
done
