#!/usr/bin/env bash
# Stamplet in a real MATE panel, read from the screen.
# - The indicator applet (Ayatana) draws the label next to the icon, and the icon is Stamplet's
#   own, not a "missing image" placeholder: it changes with the value (the dot), which a
#   placeholder never does. The panel runs without gdk-pixbuf's SVG loader, as on a minimal
#   install.
# - The Notification Area draws the clock, not a sliver, before and after a copy.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/mate/mate_lib.sh"

require_mate_indicator_panel
start_xvfb 1024x600x24
# As on a minimal install: the applet draws the icon from its PNGs. (Set before the bus starts:
# the bus starts the applet, with its own environment.)
without_svg_loader
start_session_bus

# drawn_box FILE: "width height x y" of what the panel strip shows besides its background.
panel_strip() { import -window root -crop 1024x32+0+0 "$1"; }
drawn_box() { convert "$1" -fuzz 8% -trim -format '%w %h %X %Y\n' info: | tr -d +; }

# icon_drawn NAME: the strip shows a drawing the size of an icon (and its button); its box is
# kept in BOX_W, BOX_H, BOX_X, BOX_Y and the strip in $E2E_TMP/NAME.png.
icon_drawn() {
    panel_strip "$E2E_TMP/$1.png" &&
        read -r BOX_W BOX_H BOX_X BOX_Y < <(drawn_box "$E2E_TMP/$1.png") &&
        ((BOX_W >= 12 && BOX_W < 60 && BOX_H >= 12))
}

start_mate_panel 'IndicatorAppletCompleteFactory::IndicatorAppletComplete' "$MATE_INDICATOR_SERVICE"
start_stamplet
wait_for 30 watcher_lists_stamplet || fail "the indicator service never listed Stamplet's item"
wait_for 30 icon_drawn idle || fail "the indicator applet draws no icon: $(drawn_box "$E2E_TMP/idle.png")"
icon_region="${BOX_W}x${BOX_H}+${BOX_X}+${BOX_Y}"

copy_text 1700000000
label_drawn() {
    panel_strip "$E2E_TMP/ready.png" && read -r READY_W _ _ _ < <(drawn_box "$E2E_TMP/ready.png") &&
        ((READY_W > 120))
}
wait_for 15 label_drawn || fail "the indicator applet draws no label: $(drawn_box "$E2E_TMP/ready.png")"
# The applet fetches the new icon after it drew the label; it may draw it a moment later.
icon_changed() {
    local changed
    panel_strip "$E2E_TMP/ready.png" || return 1
    changed=$(compare -metric AE "$E2E_TMP/idle.png[$icon_region]" "$E2E_TMP/ready.png[$icon_region]" null: 2>&1 || true)
    ((changed > 0))
}
wait_for 15 icon_changed || fail "the icon did not change with the value: a placeholder?"

# The Notification Area, on a panel of its own: it watches for items itself.
kill "$STAMPLET_PID" "$MATE_PANEL_PID"
wait "$STAMPLET_PID" "$MATE_PANEL_PID" 2>/dev/null || true
stop_watcher_service() {
    local owner
    owner=$(busctl --user --json=short list | jq -r '.[] | select(.name == "org.kde.StatusNotifierWatcher") | .pid')
    [ -z "$owner" ] || kill "$owner"
}
stop_watcher_service
wait_for 10 test -z "$(busctl --user status org.kde.StatusNotifierWatcher 2>/dev/null)" ||
    fail "the indicator service did not stop"
start_mate_panel 'NotificationAreaAppletFactory::NotificationArea'
start_stamplet
wait_for 30 watcher_lists_stamplet || fail "the Notification Area never listed Stamplet's item"
wait_for 30 icon_drawn na-idle || fail "the Notification Area draws no clock: $(drawn_box "$E2E_TMP/na-idle.png")"
copy_text 1700000000
na_icon_changed() {
    icon_drawn na-ready && [ "$(compare -metric AE "$E2E_TMP/na-idle.png" "$E2E_TMP/na-ready.png" null: 2>&1 || true)" -gt 0 ]
}
wait_for 15 na_icon_changed || fail "the Notification Area does not show the value's dot: $(drawn_box "$E2E_TMP/na-ready.png")"
echo "PASS"
