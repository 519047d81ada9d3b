#!/usr/bin/env bash
# In a sway session (wlroots data-control), Stamplet sees copies made in native Wayland apps
# whatever has focus, its tray click-to-copy reaches Wayland apps, and X11 copies made in an
# xterm through Xwayland still arrive. Without Xwayland, Qt's wayland plugin runs and the tray
# clipboard and settings still work.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sni_lib.sh"
source "$(dirname "$0")/sway_lib.sh"

sway_require foot wl-copy wl-paste xterm xclip busctl jq dbus-daemon

start_sway
start_user_session_bus
start_watcher
start_foot
start_stamplet
wait_for_item
label_is "" || fail "the label is not empty before anything was copied"

# Copies in a native Wayland app, with a native Wayland app focused.
wl_copy 1700000000
wait_for 10 label_is " 2023-11-14T22:13:20Z" || fail "a wl-copy of 1700000000 did not reach the title"
wl_copy "a copy of some prose"
wait_for 10 label_is "" || fail "a copy of prose did not clear the title"
wl_copy 1700000060
wait_for 10 label_is " 2023-11-14T22:14:20Z" || fail "the next wl-copy did not reach the title"

# The tray's click-to-copy sets the Wayland clipboard; its own write does not come back.
call_item Activate ii 0 0
wait_for 20 wayland_clipboard_is 2023-11-14T22:14:20Z || fail "Activate did not reach wl-paste"
wait_for 20 label_is " 2023-11-14T22:14:20Z" ||
    fail "the label did not return to the value after the copy: $(item_property XAyatanaLabel)"

# X11 apps through Xwayland: a copy with an xterm focused arrives too.
start_xterm
copy_text 1700000120
wait_for 10 label_is " 2023-11-14T22:15:20Z" || fail "an X11 copy with xterm focused did not reach the title"

# A clipboard owner that never answers or floods does not stall the tray: the next copy still
# shows, and the program still answers on the bus.
head -c 20000000 /dev/zero | tr '\0' '7' | "${E2E_AS_USER[@]}" wl-copy 2>>"$E2E_TMP/wl-copy.log"
wait_for 10 label_is "" || fail "a 20 MB copy did not clear the title"
wl_copy 1700000000
wait_for 10 label_is " 2023-11-14T22:13:20Z" || fail "a copy after the flood did not reach the title"

# Clipboard contents never reach the program's own output.
! grep -q '1700000000\|2023-11-14' "$E2E_TMP/stamplet.out" "$E2E_TMP/stamplet.err" ||
    fail "the program printed clipboard contents"

call_menu Event isvu 9 clicked i 0 0 >/dev/null || fail "Event on Quit Stamplet failed"
wait_for 10 process_is_gone "$STAMPLET_PID" || fail "Quit Stamplet did not end the program"

# Without Xwayland, Qt runs on its wayland plugin; tray and clipboard still work.
if [ -e "$(qtpaths6 --plugin-dir 2>/dev/null || echo /nonexistent)/platforms/libqwayland-generic.so" ]; then
    kill "$SWAY_PID"
    wait "$SWAY_PID" 2>/dev/null || true
    SWAY_XWAYLAND=disable start_sway
    unset DISPLAY
    start_foot
    QT_QPA_PLATFORM='' start_stamplet
    wait_for_item
    wl_copy 1700000000
    wait_for 10 label_is " 2023-11-14T22:13:20Z" ||
        fail "without Xwayland, a wl-copy did not reach the title: $(tail -n 3 "$E2E_TMP/stamplet.err")"
    call_item Activate ii 0 0
    wait_for 20 wayland_clipboard_is 2023-11-14T22:13:20Z || fail "without Xwayland, Activate did not copy"
    call_menu Event isvu 6 clicked i 0 0 >/dev/null || fail "Event on Settings… failed"
    wait_for 10 sway_has_window_titled "Stamplet Settings" || fail "without Xwayland, no settings window"
else
    echo "note: Qt's wayland platform plugin is not installed; the run without Xwayland is skipped"
fi
echo "PASS"
