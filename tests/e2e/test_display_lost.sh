#!/usr/bin/env bash
# The X server going away under a running Stamplet ends it with status 1 and exactly one line on
# standard error, whichever of its connections notices first: Qt's own, or the program's Xlib
# connection that watches the mouse. Run a few times, since which one is first is a race.
source "$(dirname "$0")/lib.sh"

for run in 1 2 3 4 5; do
    rm -f "$E2E_TMP/display"
    start_xvfb
    xvfb=${E2E_PIDS[-1]}
    start_tray
    start_stamplet
    wait_for_tray_icon
    kill -KILL "$xvfb"
    { wait "$xvfb"; } 2>/dev/null || true
    wait_for 20 process_is_gone "$STAMPLET_PID" || fail "run $run: Stamplet outlived its display"
    wait_status "$STAMPLET_PID"
    [ "$EXIT_STATUS" = 1 ] || fail "run $run: it ended with status $EXIT_STATUS"
    { [ "$(wc -l <"$E2E_TMP/stamplet.err")" = 1 ] &&
        grep -qx "stamplet: the connection to the X display $DISPLAY broke (the X server ended); quitting." \
            "$E2E_TMP/stamplet.err"; } || fail "run $run: stderr was: $(cat "$E2E_TMP/stamplet.err")"
done
echo "PASS"
