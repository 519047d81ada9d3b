#!/usr/bin/env bash
# A copied timestamp is shown and copied back as ISO text by a left click on the XEmbed tray
# icon; "Quit Stamplet" in the right-click menu ends the program with status 0.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_tray
start_stamplet
wait_for_tray_icon

copy_text 1700000000
# The next poll (every half second) picks the copy up; until then a click has nothing to copy.
wait_for 10 tray_click_copies 2023-11-14T22:13:20Z || fail "a left click did not copy 2023-11-14T22:13:20Z"

# Opening and dismissing the menu does not change the clipboard.
open_tray_menu
xdotool key Escape
wait_for 10 menu_is_closed || fail "the menu did not close"
clipboard_is 2023-11-14T22:13:20Z || fail "opening the menu changed the clipboard"

# "Settings…" opens the settings window.
settings_window() {
    xdotool search --all --onlyvisible --pid "$STAMPLET_PID" --name '^Stamplet Settings$' 2>/dev/null | head -n1
}
settings_window_shown() {
    [ -n "$(settings_window)" ]
}
choose_menu_item Up Up Up # "Settings…", third from the bottom (separators are skipped)
wait_for 10 settings_window_shown || fail "Settings… did not open the settings window"
choose_menu_item Up # the last item: "Quit Stamplet"
wait_for 10 process_is_gone "$STAMPLET_PID" || fail "Quit Stamplet did not end the program"
wait_status "$STAMPLET_PID"
status=$EXIT_STATUS
[ "$status" = 0 ] || fail "Quit Stamplet exited with status $status"
echo "PASS"
