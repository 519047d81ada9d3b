#!/usr/bin/env bash
# Start-up and shutdown: no display, a tray that starts after Stamplet, SIGTERM, SIGINT and
# SIGHUP, and the launch-at-login toggle in the menu, also for a binary whose path no entry
# can name.
source "$(dirname "$0")/lib.sh"
require_tools desktop-file-validate

# Without an X11 display: one line on stderr and status 1, no toolkit abort.
status=0
env -u DISPLAY QT_QPA_PLATFORM= "$STAMPLET_BIN" >"$E2E_TMP/nodisplay.out" 2>"$E2E_TMP/nodisplay.err" || status=$?
[ "$status" = 1 ] || fail "with no display the exit status was $status"
[ "$(wc -l <"$E2E_TMP/nodisplay.err")" = 1 ] || fail "with no display stderr was: $(cat "$E2E_TMP/nodisplay.err")"
grep -q "X11" "$E2E_TMP/nodisplay.err" || fail "the no-display message does not mention X11"

start_xvfb

# No tray yet: one notice once nothing has shown the item for 10 s, and the icon appears as soon
# as a tray starts.
start_stamplet
wait_for 40 grep -q "no panel shows the tray item" "$E2E_TMP/stamplet.err" ||
    fail "no notice about the missing tray"
[ "$(grep -c "no panel shows the tray item" "$E2E_TMP/stamplet.err")" = 1 ] ||
    fail "the notice came more than once: $(cat "$E2E_TMP/stamplet.err")"
start_tray
wait_for_tray_icon

for signal in TERM INT HUP; do
    if [ "$signal" != TERM ]; then
        start_stamplet
        wait_for_tray_icon
    fi
    kill -"$signal" "$STAMPLET_PID"
    wait_for 10 process_is_gone "$STAMPLET_PID" || fail "SIG$signal did not end Stamplet"
    wait_status "$STAMPLET_PID"
    status=$EXIT_STATUS
    [ "$status" = 0 ] || fail "SIG$signal ended Stamplet with status $status"
done

# "Launch at login" writes the autostart entry, and choosing it again removes it.
entry="$XDG_CONFIG_HOME/autostart/stamplet.desktop"
start_stamplet
wait_for_tray_icon
choose_menu_item Up Up Up Up # fourth from the bottom, above Settings…, About and Quit
wait_for 10 test -f "$entry" || fail "Launch at login wrote no autostart entry"
grep -qx "Exec=$STAMPLET_BIN" "$entry" || fail "the entry does not start this binary: $(grep Exec "$entry")"
desktop-file-validate "$entry" || fail "the autostart entry is not a valid desktop entry"
wait_for 10 menu_is_closed || fail "the menu did not close"
choose_menu_item Up Up Up Up
wait_for 10 test ! -e "$entry" || fail "Launch at login did not remove the autostart entry"
kill -TERM "$STAMPLET_PID"
wait_for 10 process_is_gone "$STAMPLET_PID" || fail "SIGTERM did not end Stamplet"

# A binary in a folder whose name is not UTF-8 cannot be named in an autostart entry: the toggle
# says so in a message box, as for a full disk, and writes nothing.
odd_folder="$E2E_TMP/$(printf 'caf\xe9')"
mkdir "$odd_folder"
cp "$STAMPLET_BIN" "$(dirname "$STAMPLET_BIN")/libstamplet-tray.so" "$odd_folder/"
STAMPLET_BIN="$odd_folder/stamplet" start_stamplet
wait_for_tray_icon
problem_box() {
    xdotool search --all --onlyvisible --pid "$STAMPLET_PID" --name '^Stamplet$' 2>/dev/null | head -n1
}
problem_box_shown() { [ -n "$(problem_box)" ]; }
choose_menu_item Up Up Up Up
wait_for 10 problem_box_shown || fail "no message box said that the entry cannot be written"
xdotool windowfocus --sync "$(problem_box)" key Return
wait_for 10 eval '! problem_box_shown' || fail "the message box stayed"
[ ! -e "$entry" ] || fail "an entry was written for a path that is not UTF-8: $(grep Exec "$entry")"
echo "PASS"
