#!/usr/bin/env bash
# Stamplet picks its tray item while it runs: the XEmbed icon without a session bus or without
# a StatusNotifierWatcher, the StatusNotifierItem once a watcher appears, and the XEmbed icon
# again once the watcher is gone for good. The title and the click handling move along.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sni_lib.sh"

start_xvfb
start_tray

# No session bus at all: the XEmbed icon.
DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/no-such-bus" start_stamplet
wait_for_tray_icon
kill "$STAMPLET_PID"
wait_for 10 process_is_gone "$STAMPLET_PID" || fail "Stamplet did not stop on SIGTERM"

# A session bus without a watcher: the XEmbed icon, which copies as usual.
start_session_bus
start_stamplet
wait_for_tray_icon
copy_text 1700000000
wait_for 10 tray_click_copies 2023-11-14T22:13:20Z || fail "a left click on the XEmbed icon did not copy"

# A panel with a watcher starts: the item moves there with its title, and the icon leaves the
# XEmbed tray.
start_watcher
wait_for_item
wait_for 20 label_is " 2023-11-14T22:13:20Z" || fail "the title did not move to the label"
no_tray_icon() { ! tray_icon_center; }
wait_for 10 no_tray_icon || fail "the XEmbed icon stayed after the move"
copy_text 1700000060
wait_for 10 label_is " 2023-11-14T22:14:20Z" || fail "the label does not follow the clipboard"
call_item Activate ii 0 0
wait_for 20 clipboard_is 2023-11-14T22:14:20Z || fail "Activate did not copy after the move"

# The watcher goes away and does not come back: after a short grace the XEmbed icon returns
# and still copies the current value. (The value is made current while the label can still be
# read: a click before the next poll would copy the previous value back over the new copy.)
copy_text 1700000120
wait_for 10 label_is " 2023-11-14T22:15:20Z" || fail "the label does not follow the clipboard"
stop_watcher
wait_for 20 tray_icon_center || fail "the XEmbed icon did not come back"
wait_for 10 tray_click_copies 2023-11-14T22:15:20Z || fail "a left click did not copy after moving back"

choose_menu_item Up # "Quit Stamplet"
wait_for 10 process_is_gone "$STAMPLET_PID" || fail "Quit Stamplet did not end the program"
wait_status "$STAMPLET_PID"
status=$EXIT_STATUS
[ "$status" = 0 ] || fail "Quit Stamplet exited with status $status"

# Started while a panel's watcher runs, the item still finds the XEmbed tray once the watcher
# is gone: nothing may have tied Qt's tray icon to D-Bus in the meantime.
start_watcher
start_stamplet
wait_for_item
no_tray_icon || fail "an XEmbed icon was shown next to the StatusNotifierItem"
stop_watcher
wait_for 20 tray_icon_center || fail "the XEmbed icon did not appear after the watcher left"
choose_menu_item Up # "Quit Stamplet"
wait_for 10 process_is_gone "$STAMPLET_PID" || fail "Quit Stamplet did not end the program"

# After the panel's watcher restarted once, losing the session bus still brings the XEmbed icon
# back: whether the watcher's name is seen to go before the bus does is up to the bus daemon.
start_watcher
start_stamplet
wait_for_item
stop_watcher
start_watcher
wait_for_item
no_tray_icon || fail "an XEmbed icon was shown next to the StatusNotifierItem"
kill "$DBUS_SESSION_BUS_PID"
wait_for 10 tray_icon_center || fail "the XEmbed icon did not appear after the session bus was lost"
echo "PASS"
