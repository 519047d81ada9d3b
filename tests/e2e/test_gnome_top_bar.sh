#!/usr/bin/env bash
# Stamplet's own item in a real GNOME Shell top bar, drawn by Stamplet's extension as the build
# made it, without the AppIndicator extension (as Fedora and Debian ship GNOME): the item appears
# every time Stamplet starts together with the shell, as at login; its label follows copies, a
# left and a middle click copy, a right click opens the menu with Stamplet's entries and the
# value's details, "Settings…" opens the window and "Quit Stamplet" ends Stamplet with status 0.
# With the extension disabled nothing shows Stamplet: it says so once per session with a
# notification (read from the shell's message tray), and shows its item as soon as the extension
# is enabled again. What the bar and its menus draw is read from the shell.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/gnome/gnome_top_bar_lib.sh"

require_gnome_shell --without-appindicator
start_xvfb 1280x800x24
prepare_gnome_shell "$STAMPLET_EXTENSION_UUID"

settings_window_is_open() {
    [ -n "$(xdotool search --onlyvisible --name '^Stamplet Settings$' 2>/dev/null)" ]
}
launch_at_login_checked() {
    [ "$(menu_item_line "Launch at login" | cut -d' ' -f6)" = checked ]
}
stamplet_ended() {
    ! kill -0 "$STAMPLET_PID" 2>/dev/null
}
stamplet_item_gone() {
    ! stamplet_item_shown
}
one_notification() {
    (($(notifications_from_stamplet) == 1))
}

# The shell and Stamplet start together, ten times over, with Stamplet 0 to 0.9 s after the
# shell: every time its item reaches the bar and draws the label of a copy.
for run in 1 2 3 4 5 6 7 8 9 10; do
    if ((run > 1)); then
        kill "$STAMPLET_PID"
        wait "$STAMPLET_PID" 2>/dev/null || true
        stop_gnome_shell
    fi
    started=$SECONDS
    start_gnome_shell
    sleep "0.$((run - 1))" # the scenario itself: where in the shell's start-up Stamplet comes in
    start_stamplet
    wait_for 90 stamplet_item_shown || fail "start $run: Stamplet's item never reached the top bar"
    copy_text 1700000000
    wait_for 30 stamplet_label_is " 2023-11-14T22:13:20Z" ||
        fail "start $run: no label in the top bar: $(cat "$PANEL_REPORT")"
    echo "start $run: label after $((SECONDS - started)) s"
done
# The icon may follow the label a moment later.
draws_ready_icon() {
    grep -q '^stamplet-icon file .*/stamplet-ready-symbolic.svg$' "$PANEL_REPORT"
}
wait_for 10 draws_ready_icon ||
    fail "the top bar does not draw Stamplet's ready icon: $(grep '^stamplet-icon' "$PANEL_REPORT")"
if grep -h 'JS ERROR\|stamplet-pointer@stamplet.github.io.*Error' "$E2E_TMP"/gnome-shell.*.log; then
    fail "the extension failed in the shell"
fi

# Left and middle clicks copy, with the confirmation in the label.
wait_for_desktop
copy_text 1700000060
wait_for 10 stamplet_label_is " 2023-11-14T22:14:20Z" || fail "the label did not follow a copy"
width_before=$(stamplet_line | cut -d' ' -f4)
click_stamplet 1
wait_for 20 clipboard_is 2023-11-14T22:14:20Z || fail "a left click on the item did not copy"
wait_for 10 stamplet_label_reads " ✓ copied" || fail "the top bar did not show the confirmation"
width_flash=$(stamplet_line | cut -d' ' -f4)
((width_flash - width_before <= 3 && width_before - width_flash <= 3)) ||
    fail "the item changed its width from $width_before to $width_flash px on the confirmation"
wait_for 20 stamplet_label_is " 2023-11-14T22:14:20Z" || fail "the label did not come back"
copy_text 1700000120
wait_for 10 stamplet_label_is " 2023-11-14T22:15:20Z" || fail "the label did not follow a copy"
click_stamplet 2
wait_for 20 clipboard_is 2023-11-14T22:15:20Z || fail "a middle click on the item did not copy"

# A right click opens the menu: the value and its details, then Stamplet's entries.
click_stamplet 3
wait_for 10 menu_shows "Quit Stamplet" || fail "a right click opened no menu: $(cat "$PANEL_REPORT")"
for entry in 2023-11-14T22:15:20Z "Kind: Unix seconds" "Launch at login" "Settings…" \
    "About Stamplet"; do
    menu_shows "$entry" || fail "the menu has no '$entry': $(grep '^menu-item' "$PANEL_REPORT")"
done
! launch_at_login_checked ||
    fail "Launch at login is checked although no autostart entry exists"
choose_top_bar_menu_item "Settings…"
wait_for 20 settings_window_is_open || fail "Settings… opened no window"

# Launch at login: its check mark follows the autostart entry.
click_stamplet 3
wait_for 10 menu_shows "Launch at login" || fail "the menu did not open again"
choose_top_bar_menu_item "Launch at login"
wait_for 10 test -e "$XDG_CONFIG_HOME/autostart/stamplet.desktop" ||
    fail "Launch at login wrote no autostart entry"
click_stamplet 3
wait_for 10 launch_at_login_checked ||
    fail "Launch at login shows no check mark after being turned on"

# From the keyboard, as GNOME's own indicators: Ctrl+Alt+Tab to the top bar, the arrow keys to
# the item, Enter opens the menu, Down and Enter choose its first entry, the value, which copies.
xdotool key Escape
menu_closed() { ! menu_shows "Quit Stamplet"; }
wait_for 10 menu_closed || fail "Escape did not close the menu"
copy_text 1700000240
wait_for 10 stamplet_label_is " 2023-11-14T22:17:20Z" || fail "the label did not follow a copy"
focused() { grep -m1 '^focus ' "$PANEL_REPORT" || true; }
focus_moved_from() { [ "$(focused)" != "$1" ]; }
# Right, one item at a time, from the first item of the top bar.
focus_stamplet_by_keyboard() {
    local before _
    xdotool key ctrl+alt+Tab
    wait_for 10 focus_moved_from "" || return 1
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        [ "$(focused)" = "focus stamplet" ] && return 0
        before=$(focused)
        xdotool key Right
        wait_for 2 focus_moved_from "$before" || return 1
    done
    return 1
}
focus_stamplet_by_keyboard || fail "the keyboard did not reach the item: $(focused)"
xdotool key Return
wait_for 10 menu_shows "Quit Stamplet" || fail "Enter on the item opened no menu"
xdotool key Down Return
wait_for 20 clipboard_is 2023-11-14T22:17:20Z || fail "choosing the value with the keyboard did not copy"
click_stamplet 3
wait_for 10 menu_shows "Quit Stamplet" || fail "the menu did not open again"
choose_top_bar_menu_item "Quit Stamplet"
wait_for 20 stamplet_ended || fail "Quit Stamplet did not end Stamplet"
status=0
wait "$STAMPLET_PID" || status=$?
((status == 0)) || fail "Quit Stamplet ended Stamplet with status $status"
wait_for 10 stamplet_item_gone || fail "the item stayed after Stamplet quit"

# Neither the extension nor any other host: one notification per session, however often
# Stamplet starts; the line on standard error each time.
gnome-extensions disable "$STAMPLET_EXTENSION_UUID"
start_stamplet
wait_for 40 one_notification ||
    fail "no notification that nothing shows Stamplet: $(grep '^notification' "$PANEL_REPORT")"
grep -q "gnome-extensions enable $STAMPLET_EXTENSION_UUID" "$PANEL_REPORT" ||
    fail "the notification does not name the command: $(grep '^notification' "$PANEL_REPORT")"
kill "$STAMPLET_PID"
wait "$STAMPLET_PID" 2>/dev/null || true
start_stamplet
wait_for 40 grep -q 'no panel shows the tray item' "$E2E_TMP/stamplet.err" ||
    fail "the second run did not see that nothing shows it"
one_notification ||
    fail "the notification came again in the same session: $(grep '^notification' "$PANEL_REPORT")"

# The extension enabled: the item appears, with its state.
copy_text 1700000000
gnome-extensions enable "$STAMPLET_EXTENSION_UUID"
wait_for 10 stamplet_label_is " 2023-11-14T22:13:20Z" ||
    fail "the item did not appear when the extension was enabled: $(cat "$PANEL_REPORT")"
echo "PASS"
