#!/usr/bin/env bash
# A Wayland compositor without data-control (weston, as GNOME's Mutter): with no X server either,
# Stamplet runs on Qt's wayland plugin, says once in one line that copies in other apps are not
# seen, and its tray item still works; with an X server beside it, it takes the X11 path and
# copies arrive through X11.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sni_lib.sh"
source "$(dirname "$0")/sway_lib.sh"

require_tools weston busctl jq dbus-daemon Xvfb xclip
[ -e "$(qtpaths6 --plugin-dir 2>/dev/null || echo /nonexistent)/platforms/libqwayland-generic.so" ] ||
    { echo "SKIP: Qt's wayland platform plugin is not installed"; exit 77; }

sway_drop_privileges
"${E2E_AS_USER[@]}" weston --backend=headless-backend.so --socket=stamplet-test --idle-time=0 \
    >"$E2E_TMP/weston.log" 2>&1 &
E2E_PIDS+=($!)
wait_for 30 test -S "$XDG_RUNTIME_DIR/stamplet-test" || fail "weston did not start"
export WAYLAND_DISPLAY=stamplet-test
unset DISPLAY

start_user_session_bus
start_watcher
QT_QPA_PLATFORM='' start_stamplet
wait_for_item
wait_for 20 grep -q 'offers no data-control' "$E2E_TMP/stamplet.err" || fail "no line about data-control"
[ "$(grep -c . "$E2E_TMP/stamplet.err")" = 1 ] ||
    fail "expected exactly one line, got: $(cat "$E2E_TMP/stamplet.err")"
[ "$(call_menu GetLayout iias -- 0 -1 0 | jq -r '.data[1][2] | length')" = 9 ] ||
    fail "the tray menu does not answer"
call_menu Event isvu 9 clicked i 0 0 >/dev/null || fail "Event on Quit Stamplet failed"
wait_for 10 process_is_gone "$STAMPLET_PID" || fail "Quit Stamplet did not end the program"

# The same compositor with an X server: the X11 path, and no complaint.
start_xvfb
start_stamplet
wait_for_item
copy_text 1700000000
wait_for 10 label_is " 2023-11-14T22:13:20Z" || fail "an X11 copy did not reach the title"
! grep -q 'data-control' "$E2E_TMP/stamplet.err" || fail "complained about data-control with X11 at hand"
echo "PASS"
