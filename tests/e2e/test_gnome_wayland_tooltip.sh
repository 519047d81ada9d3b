#!/usr/bin/env bash
# The selection tooltip in a GNOME Wayland session, with Stamplet's GNOME Shell extension: a
# double-click that selects a timestamp in foot (a native Wayland client) shows the pill at the
# pointer, a click in foot hides it, and a word of prose shows nothing. The selection is read
# from PRIMARY through Xwayland; the buttons and the pointer come from the extension. The same
# extension shows Stamplet's item in the top bar: it shows the label of a wl-copy made by a native
# Wayland client, and a left click on it copies the ISO text (read with wl-paste). What the bar
# draws is read from the shell.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sway_lib.sh"
source "$(dirname "$0")/gnome_wayland_lib.sh"
source "$(dirname "$0")/gnome/gnome_top_bar_lib.sh"

gnome_require foot xclip xwininfo wl-copy wl-paste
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

# The top bar: the label of a copy in a native Wayland client, and a left click that copies.
# foot, full screen, hides the top bar: it goes first, and its copy stays served by wl-copy.
kill "$FOOT_PID"
wayland_clipboard_is() {
    [ "$(timeout 5 "${E2E_AS_USER[@]}" env -u DISPLAY wl-paste --no-newline 2>/dev/null)" = "$1" ]
}
"${E2E_AS_USER[@]}" env -u DISPLAY wl-copy 1700000060
wait_for 30 stamplet_label_is " 2023-11-14T22:14:20Z" ||
    fail "the top bar did not show the wl-copy: $(cat "$PANEL_REPORT")"
# On the icon: the shell's output is narrow, and the bar may lay the item out cut short.
read -r item_x item_y < <(stamplet_line | awk '{print int($2 + 16), int($3 + $5 / 2)}')
gnome_pointer_to "$item_x" "$item_y"
gnome_click
wait_for 20 wayland_clipboard_is 2023-11-14T22:14:20Z ||
    fail "a left click on the top bar's item did not copy the ISO text"

# Said nothing about the extension, since it is enabled.
if grep -q 'gnome-extensions enable' "$E2E_TMP/stamplet.err"; then
    fail "Stamplet asked for the extension although it is enabled"
fi
echo "PASS"
