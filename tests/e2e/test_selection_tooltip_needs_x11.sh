#!/usr/bin/env bash
# Without X11 the selection tooltip stays off: the program says so once on standard error,
# keeps checking every 2 seconds without repeating itself, and still runs and quits cleanly.
source "$(dirname "$0")/lib.sh"

unset DISPLAY
export QT_QPA_PLATFORM=offscreen
notice='the selection tooltip needs an X11 session'

notices() { grep -c "$notice" "$E2E_TMP/stamplet.err" || true; }
more_than_one_notice() { [ "$(notices)" -gt 1 ]; }

start_stamplet
wait_for 20 grep -q "$notice" "$E2E_TMP/stamplet.err" || fail "no notice: $(cat "$E2E_TMP/stamplet.err")"
# Two retries later there is still exactly one notice.
if wait_for 5 more_than_one_notice; then fail "the notice was repeated"; fi
kill -0 "$STAMPLET_PID" || fail "the program ended"

kill "$STAMPLET_PID"
status=0
wait "$STAMPLET_PID" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "PASS"
