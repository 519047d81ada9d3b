#!/usr/bin/env bash
# "Settings…" in the tray menu opens the one settings window, a change made there lands in the
# settings file at once, a change made in the file shows in the window, and after closing, the
# command brings back the same window; a FIFO in place of the settings file blocks nothing.
source "$(dirname "$0")/lib.sh"
require_tools import convert

settings_file="$XDG_CONFIG_HOME/stamplet/stamplet.conf"

# settings_windows: the ids of the visible windows titled "Stamplet Settings".
settings_windows() {
    xdotool search --onlyvisible --name '^Stamplet Settings$' 2>/dev/null
}

settings_window_is_open() {
    [ -n "$(settings_windows)" ]
}

# popup_menu_is_open: a Stamplet window other than the settings window is on screen (the
# library's menu_is_open would take the settings window for a menu).
popup_menu_is_open() {
    local id
    for id in $(xdotool search --onlyvisible --classname '^stamplet$' 2>/dev/null); do
        grep -qx "$id" <<<"$(settings_windows)" && continue
        xwininfo -id "$id" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {exit !(w > 100 && h > 60)}' && return 0
    done
    return 1
}

popup_menu_is_closed() {
    ! popup_menu_is_open
}

# choose_settings: from the bottom, Quit Stamplet, About Stamplet, then Settings… (separators are
# skipped).
choose_settings() {
    open_tray_menu
    xdotool key Up Up Up Return
    wait_for 10 popup_menu_is_closed || fail "the menu did not close"
}

start_xvfb
start_tray
start_stamplet
wait_for_tray_icon

choose_settings
wait_for 10 settings_window_is_open || fail "Settings… opened no window"
window=$(settings_windows)
[ "$(wc -w <<<"$window")" = 1 ] || fail "more than one settings window: $window"
geometry=$(xwininfo -id "$window")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$geometry")
top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geometry")
[ "$width" = 440 ] || fail "the window is $width wide, not 440"
((height >= 360)) || fail "the window is only $height high"
[ ! -e "$settings_file" ] || fail "opening the window wrote settings"

# The background hex field sits right of the caption column and the colour well, below the zone
# rows, the tooltip switch and the "Appearance" heading.
xdotool mousemove $((left + 250)) $((top + 202)) click 1
xdotool key ctrl+a type '#102030'
xdotool key Return
wait_for 10 grep -q '^tooltipBackgroundColor=' "$settings_file" ||
    fail "the hex entry was not stored"

# shows_colour ID HEX: the window paints some pixels in exactly that colour.
shows_colour() {
    local share
    share=$(import -window "$1" png:- 2>/dev/null |
        convert - -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:mean]' info:)
    awk -v s="$share" 'BEGIN {exit !(s > 0)}'
}

wait_for 10 shows_colour "$window" '#102030' || fail "the well and preview do not show #102030"

# Choosing the command again while it is open keeps the one window.
choose_settings
[ "$(settings_windows)" = "$window" ] || fail "a second window appeared: $(settings_windows)"

# The file edited by hand while the window is open: the window shows the new colour.
grep -qx 'tooltipBackgroundColor=#102030' "$settings_file" ||
    fail "the colour was not stored as hex text: $(cat "$settings_file")"
sed -i 's/^tooltipBackgroundColor=.*/tooltipBackgroundColor=#204060/' "$settings_file"
wait_for 10 shows_colour "$window" '#204060' || fail "the open window did not show the file's new colour"

# Ctrl+W closes the window. Meanwhile the colour is edited in the file again; choosing the
# command shows the same window (though X11 gives it a new window id) with the file's contents.
xdotool key ctrl+w
wait_for 10 test -z "$(settings_windows)" || fail "Ctrl+W did not close the window"
sed -i 's/^tooltipBackgroundColor=.*/tooltipBackgroundColor=#306090/' "$settings_file"
choose_settings
wait_for 10 settings_window_is_open || fail "the settings window did not come back"
window=$(settings_windows)
[ "$(wc -w <<<"$window")" = 1 ] || fail "more than one settings window: $window"
wait_for 10 shows_colour "$window" '#306090' || fail "the window came back without the file's colour"
! grep -q 'Negative sizes' "$E2E_TMP/stamplet.err" ||
    fail "Qt warned about the window's layout: $(cat "$E2E_TMP/stamplet.err")"

# A FIFO in place of the settings file: the change typed now cannot be stored, and the program
# does not wait on the FIFO for a writer; the tray menu still opens, and the FIFO stays.
rm "$settings_file"
mkfifo "$settings_file"
geometry=$(xwininfo -id "$window")
left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$geometry")
top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geometry")
xdotool mousemove $((left + 250)) $((top + 202)) click 1
xdotool key ctrl+a type '#405060'
xdotool key Return
open_tray_menu
xdotool key Escape
[ -p "$settings_file" ] || fail "the FIFO in place of the settings file was replaced"
kill -0 "$STAMPLET_PID" || fail "Stamplet ended"
echo "PASS"
