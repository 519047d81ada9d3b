#!/usr/bin/env bash
# Stamplet in a real xfce4-panel with its Status Tray plugin (a light panel, as XFCE ships it):
# the icon appears, even without gdk-pixbuf's SVG loader, its tooltip holds the value, a left click copies, the right-click menu opens
# and "Settings…" opens the settings window. What the panel draws is read from the screen.
source "$(dirname "$0")/lib.sh"

command -v xfce4-panel >/dev/null || skip "xfce4-panel is not installed"
start_xvfb 1024x600x24
# As on a minimal install: the panel draws the icon from its PNGs. (Set before the bus starts,
# since the bus starts the programs it activates with its own environment.)
without_svg_loader
start_session_bus
mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
cp "$(dirname "$0")/xfce/xfce4-panel.xml" "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/"

xfce4-panel --disable-wm-check >"$E2E_TMP/xfce4-panel.log" 2>&1 &
E2E_PIDS+=($!)
watcher_is_up() { busctl --user status org.kde.StatusNotifierWatcher; }
wait_for 60 watcher_is_up || fail "the Status Tray plugin did not start its StatusNotifierWatcher"
panel_strip() { import -window root -crop 1024x32+0+0 "$1"; }
wait_for 20 panel_strip "$E2E_TMP/before.png" || fail "cannot read the screen"

# The icon: whatever the panel draws anew once Stamplet runs.
start_stamplet
icon_drawn() {
    panel_strip "$E2E_TMP/after.png" &&
        ICON_BOX=$(convert "$E2E_TMP/before.png" "$E2E_TMP/after.png" -compose difference \
            -composite -fuzz 10% -trim -format '%w %h %X %Y' info:) &&
        [ "${ICON_BOX%% *}" -gt 4 ]
}
wait_for 30 icon_drawn || fail "Stamplet's icon did not appear in the panel"
read -r icon_w icon_h icon_x icon_y <<<"${ICON_BOX//+/}"
icon_centre="$((icon_x + icon_w / 2)) $((icon_y + icon_h / 2))"
((icon_w >= 12 && icon_h >= 12)) || fail "the panel draws a ${icon_w}x${icon_h} sliver, not the icon"

# A value makes the icon change (the dot), and the tooltip shows it: a tooltip of the panel as
# wide as the ISO text, not the program's name, and a few lines tall with the value's details.
convert "$E2E_TMP/after.png" "$E2E_TMP/idle.png"
copy_text 1700000000
icon_changed() {
    panel_strip "$E2E_TMP/ready.png" &&
        [ "$(compare -metric AE "$E2E_TMP/idle.png" "$E2E_TMP/ready.png" null: 2>&1)" -gt 0 ]
}
wait_for 10 icon_changed || fail "the icon shows no sign of the value"
tooltip_width() {
    local id
    for id in $(xdotool search --onlyvisible --class '^(xfce4-panel|wrapper-2.0)$' 2>/dev/null); do
        xwininfo -id "$id" | awk '/Override Redirect State: yes/ {o = 1} /Width:/ {w = $2}
            /Height:/ {h = $2} END {if (o && h < 240) print w}'
    done | sort -n | tail -n1
}
wide_tooltip() {
    local width
    width=$(tooltip_width)
    [ -n "$width" ] && ((width > 120))
}
# shellcheck disable=SC2086
xdotool mousemove $icon_centre
wait_for 10 wide_tooltip || fail "no tooltip with the value (widest: $(tooltip_width))"

# A left click copies.
# shellcheck disable=SC2086
xdotool mousemove $icon_centre click 1
wait_for 20 clipboard_is 2023-11-14T22:13:20Z || fail "a left click did not copy"

# The right-click menu is the panel's own (a D-Bus menu); "Settings…" (third row from the bottom)
# opens the window.
panel_menu_is_open() {
    local id
    for id in $(xdotool search --onlyvisible --class '^(xfce4-panel|wrapper-2.0)$' 2>/dev/null); do
        xwininfo -id "$id" | awk '/Override Redirect State: yes/ {o = 1} /Height:/ {h = $2}
            END {exit !(o && h > 60)}' && return 0
    done
    return 1
}
# shellcheck disable=SC2086
xdotool mousemove $icon_centre click 3
wait_for 10 panel_menu_is_open || fail "the right-click menu did not open"
xdotool key Up Up Up Return # the first Up selects "Quit Stamplet", separators are skipped
settings_window_is_open() { xdotool search --onlyvisible --name '^Stamplet Settings$'; }
wait_for 10 settings_window_is_open || fail "Settings… did not open the settings window"
echo "PASS"
