#!/usr/bin/env bash
# Makes the README's screenshots under Xvfb:
#   docs/tray.png       the tray with Stamplet's clock after 1700000000 was copied, with the
#                       value shown as the icon's tooltip (an XEmbed tray shows no text label)
#   docs/tray-menu.png  the menu a right click opens
# and then the scripts that make docs/tooltip.png, docs/settings-window.png (and its German
# form, docs/settings-window-de.png), docs/gnome-top-bar.png and docs/gnome-top-bar-menu.png (a
# real GNOME Shell top bar with Stamplet's own item, and its menu).
# Usage: scripts/docs/screenshots.sh [BUILD_DIR]   (default: the test preset's tree, which
# scripts/test.sh builds; the settings window's script needs its widget_tests, and the tooltip's
# latency probe is built in it)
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
mkdir -p "$repo/docs"

# In a subshell, so that lib.sh's clean-up ends this X server and program before the other
# scripts start their own.
(
    # shellcheck source=tests/e2e/lib.sh
    source "$repo/tests/e2e/lib.sh"

    screen_width=1280
    start_xvfb "${screen_width}x800x24"
    start_tray
    # A desktop-like backdrop instead of Xvfb's black root window. (display exits with status 1
    # after setting the background.)
    display -window root -size "${screen_width}x800" 'gradient:#5b6b7b-#2f3a45' || true
    start_stamplet
    wait_for_tray_icon
    copy_text 1700000000

    # shoot FILE WIDTH HEIGHT: the top right corner, where the tray panel, the icon's tooltip below it
    # and the menu are.
    shoot() {
        local width=$2 height=$3
        import -window root -crop "${width}x${height}+$((screen_width - width))+0" +repage "$1"
        echo "wrote $1"
    }

    tooltip_is_shown() {
        local id
        for id in $(xdotool search --onlyvisible --classname '^stamplet$' 2>/dev/null); do
            xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && return 0
        done
        return 1
    }

    # Hovering the icon shows its tooltip, which on an XEmbed tray carries the title.
    read -r icon_x icon_y <<<"$(tray_icon_center)"
    xdotool mousemove "$icon_x" "$icon_y"
    wait_for 10 tooltip_is_shown || fail "the icon's tooltip did not appear"
    shoot "$repo/docs/tray.png" 320 60

    # Move away so that the tooltip goes, then open the menu.
    xdotool mousemove 10 400
    wait_for 10 eval '! tooltip_is_shown' || true
    click_tray_icon 3
    wait_for 10 menu_is_open || fail "the tray menu did not open"
    shoot "$repo/docs/tray-menu.png" 320 160
    xdotool key Escape
)

# The other screenshots have scripts of their own: the tooltip pill comes with its latency
# measurement (one sample is enough here), the settings window and the GNOME top bar with theirs
# in scripts/docs/.
failed=0
echo "running scripts/measure/tooltip-latency.sh"
STAMPLET_BIN=$STAMPLET_BIN STAMPLET_BUILD_DIR=$build \
    scripts/measure/tooltip-latency.sh 1 "$repo/docs/tooltip.png" || failed=1
for script in scripts/docs/settings-window.sh scripts/docs/gnome-top-bar.sh; do
    echo "running $script"
    "$script" "$build" || failed=1
done
echo "running scripts/docs/settings-window.sh --language de"
scripts/docs/settings-window.sh --language de "$build" || failed=1
exit "$failed"
