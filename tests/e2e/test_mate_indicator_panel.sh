#!/usr/bin/env bash
# Stamplet in a real MATE panel with the indicator applet: the label is drawn next to the icon,
# and the icon is Stamplet's own, not a "missing image" placeholder: it changes with the value
# (the dot), which a placeholder never does. Read from the screen.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/mate/mate_lib.sh"

require_mate_indicator_panel
start_xvfb 1024x600x24
start_session_bus
start_mate_indicator_panel

# drawn_box FILE: "width height x y" of what the panel strip shows besides its background.
panel_strip() { import -window root -crop 1024x32+0+0 "$1"; }
drawn_box() { convert "$1" -fuzz 8% -trim -format '%w %h %X %Y\n' info: | tr -d +; }

start_stamplet
wait_for 30 watcher_lists_stamplet || fail "the indicator service never listed Stamplet's item"
icon_drawn() {
    panel_strip "$E2E_TMP/idle.png" && read -r IDLE_W IDLE_H IDLE_X IDLE_Y < <(drawn_box "$E2E_TMP/idle.png") &&
        ((IDLE_W >= 12 && IDLE_W < 60 && IDLE_H >= 12)) # the icon and its button
}
wait_for 30 icon_drawn || fail "the applet draws no icon for Stamplet: $(drawn_box "$E2E_TMP/idle.png")"

copy_text 1700000000
label_drawn() {
    panel_strip "$E2E_TMP/ready.png" && read -r READY_W _ _ _ < <(drawn_box "$E2E_TMP/ready.png") &&
        ((READY_W > 120))
}
wait_for 15 label_drawn || fail "the applet draws no label: $(drawn_box "$E2E_TMP/ready.png")"

icon_region="${IDLE_W}x${IDLE_H}+${IDLE_X}+${IDLE_Y}"
changed=$(compare -metric AE "$E2E_TMP/idle.png[$icon_region]" "$E2E_TMP/ready.png[$icon_region]" null: 2>&1 || true)
((changed > 0)) || fail "the icon did not change with the value: a placeholder?"
echo "PASS"
