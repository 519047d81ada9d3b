#!/usr/bin/env bash
# The selection tooltip in a GNOME Wayland session, with Stamplet's GNOME Shell extension: a
# double-click that selects a timestamp in foot (a native Wayland client) shows the pill at the
# pointer, a click in foot hides it, and a word of prose shows nothing. The selection is read
# from PRIMARY through Xwayland; the buttons and the pointer come from the extension.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sway_lib.sh"
source "$(dirname "$0")/gnome_wayland_lib.sh"

gnome_require foot xclip xwininfo
start_nested_gnome
# foot fills the output, so its first row lies at the top of the screen.
start_gnome_foot_and_stamplet

primary_is() {
    [ "$(timeout 5 env DISPLAY="$XWAYLAND_DISPLAY" XAUTHORITY="$XWAYLAND_AUTH" \
        xclip -o -selection primary 2>/dev/null)" = "$1" ]
}

# The pill: Stamplet's window named after the ISO text, mapped.
pill_window() {
    on_xwayland xdotool search --onlyvisible --name '^2023-11-14T22:13:20Z$' 2>/dev/null | head -n1
}
pill_is_visible() { [ -n "$(pill_window)" ]; }
pill_is_hidden() { ! pill_is_visible; }

# Double-clicks the timestamp until the pill shows. The first tries may land before foot has
# mapped its window.
select_timestamp() {
    gnome_pointer_to 30 8
    gnome_click 2
    wait_for 3 pill_is_visible
}
wait_for 45 select_timestamp ||
    fail "no pill after double-clicks on the timestamp; PRIMARY: $(primary_is 1700000000 && echo \
        the timestamp || echo something else)"
read -r pill_x pill_y < <(on_xwayland xwininfo -id "$(pill_window)" |
    awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
# 14 pixels right of the pointer; below it, since there is no room above the first row.
[ "$pill_x" -eq $((30 + 14)) ] || fail "pill at x $pill_x for the pointer at x 30"
((pill_y > 8 && pill_y < 8 + 60)) || fail "pill at y $pill_y for the pointer at y 8"

# A click in foot hides it.
gnome_pointer_to 400 300
gnome_click
wait_for 10 pill_is_hidden || fail "a click in foot did not hide the pill"

# A word of prose shows nothing. A busy machine may stretch a double-click into two clicks,
# which select nothing; it is made again, as for the timestamp.
select_word() {
    gnome_pointer_to 130 8
    gnome_click 2
    wait_for 3 primary_is prose
}
wait_for 30 select_word || fail "the double-clicks did not select the word"
if wait_for 1 pill_is_visible; then fail "prose showed a pill"; fi

# Said nothing about the extension, since it is enabled.
if grep -q 'gnome-extensions enable' "$E2E_TMP/stamplet.err"; then
    fail "Stamplet asked for the extension although it is enabled"
fi
echo "PASS"
