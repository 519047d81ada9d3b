#!/usr/bin/env bash
# Takes docs/gnome-top-bar.png: the right end of a real GNOME Shell top bar (the AppIndicator
# extension) with Stamplet's clock and its label after 1700000000 was copied. Runs GNOME Shell
# on a private X server and session bus, as the end-to-end tests do.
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

source "$repo/tests/e2e/lib.sh"
source "$repo/tests/e2e/gnome/gnome_top_bar_lib.sh"
require_gnome_shell
start_xvfb 1280x800x24
prepare_gnome_shell
start_gnome_shell
wait_for_desktop
start_stamplet
wait_for 60 watcher_lists_stamplet || fail "the top bar never listed Stamplet's item"
copy_text 1700000000
wait_for 30 top_bar_label_is " 2023-11-14T22:13:20Z" || fail "the top bar shows no label"
# The bar's report updates every 100 ms; let the drawing catch up with it.
xdotool mousemove 640 400
read -r x _ w _ < <(indicator_line | cut -d' ' -f2-5)
left=$((x - 40))
import -window root -crop "$((1280 - left))x32+${left}+0" "$output"
echo "wrote $output"
