#!/usr/bin/env bash
# Takes docs/gnome-top-bar.png: the right end of a real GNOME Shell top bar with Stamplet's own
# item (its GNOME Shell extension, as the build made it; no AppIndicator extension) after
# 1700000000 was copied, and docs/gnome-top-bar-menu.png: the same item with its menu open.
# Runs GNOME Shell on a private X server and session bus, as the end-to-end tests do.
# Usage: scripts/docs/gnome-top-bar.sh [BUILD_DIR]   (default: the test preset's tree)
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
source scripts/lib/presets.sh
build=$(realpath "${1:-$(preset_dir test)}")
export STAMPLET_BIN="$build/src/app/stamplet"
[ -x "$STAMPLET_BIN" ] || {
    echo "build stamplet in $build first" >&2
    exit 1
}
output="$repo/docs/gnome-top-bar.png"

menu_output="$repo/docs/gnome-top-bar-menu.png"
export STAMPLET_BUILD_DIR=$build

source "$repo/tests/e2e/lib.sh"
source "$repo/tests/e2e/gnome/gnome_top_bar_lib.sh"
require_gnome_shell --without-appindicator
start_xvfb 1280x800x24
prepare_gnome_shell "$STAMPLET_EXTENSION_UUID"
start_gnome_shell
wait_for_desktop
start_stamplet
wait_for 60 stamplet_item_shown || fail "the top bar never showed Stamplet's item"
copy_text 1700000000
wait_for 30 stamplet_label_is " 2023-11-14T22:13:20Z" || fail "the top bar shows no label"
xdotool mousemove 640 400
read -r x _ _ _ < <(stamplet_line | cut -d' ' -f2-5)
left=$((x - 40))
# The bar's report updates every 100 ms; the drawing has caught up once two pictures agree.
bar_settled() {
    [ -e "$output" ] && mv "$output" "$output.previous"
    import -window root -crop "$((1280 - left))x32+${left}+0" "$output" && [ -e "$output.previous" ] &&
        { compare -metric AE "$output.previous" "$output" null: 2>&1 || true; } | awk '{ exit !($1 == 0) }'
}
wait_for 10 bar_settled || fail "the top bar did not settle"
rm -f "$output.previous"
echo "wrote $output"

click_stamplet 3
wait_for 10 menu_shows "Quit Stamplet" || fail "a right click opened no menu"
menu_bottom=$(awk '$1 == "menu-item" { b = $3 + $5 } END { print b + 12 }' "$PANEL_REPORT")
menu_left=$(awk 'BEGIN { l = 1280 } $1 == "menu-item" && $2 < l { l = $2 } END { print l - 12 }' "$PANEL_REPORT")
((menu_left < left)) || menu_left=$left
import -window root -crop "$((1280 - menu_left))x${menu_bottom}+${menu_left}+0" "$menu_output"
echo "wrote $menu_output"
