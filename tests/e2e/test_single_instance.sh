#!/usr/bin/env bash
# One copy per user: a second copy shows an alert and exits 0 once it is dismissed or the
# program is told to end (SIGTERM, SIGINT, SIGHUP), and the first carries on; a lock left by
# a killed copy does not block the next start; another user's runtime directory holds another
# lock.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_tray
start_stamplet
first=$STAMPLET_PID
wait_for_tray_icon

# start_second_copy: starts a copy while the first runs; SECOND is its pid.
start_second_copy() {
    "$STAMPLET_BIN" >"$E2E_TMP/second.out" 2>"$E2E_TMP/second.err" &
    SECOND=$!
    E2E_PIDS+=("$SECOND")
}
alert_window() {
    xdotool search --all --onlyvisible --pid "$SECOND" --name '^Stamplet$' 2>/dev/null | head -n1
}
alert_is_shown() {
    [ -n "$(alert_window)" ]
}
# expect_second_copy_ended HOW: the second copy exited 0 and said why on one line of stderr.
expect_second_copy_ended() {
    wait_for 10 process_is_gone "$SECOND" || fail "the second copy did not exit after $1"
    wait_status "$SECOND"
    [ "$EXIT_STATUS" = 0 ] || fail "the second copy exited with status $EXIT_STATUS after $1"
    { [ "$(wc -l <"$E2E_TMP/second.err")" = 1 ] &&
        grep -q 'already running; its clock is in the tray or panel' "$E2E_TMP/second.err"; } ||
        fail "the second copy's stderr was: $(cat "$E2E_TMP/second.err")"
}

start_second_copy
wait_for 20 alert_is_shown || fail "the second copy showed no alert"
process_is_gone "$SECOND" && fail "the second copy did not wait for the alert"
xdotool windowfocus --sync "$(alert_window)" key Return
expect_second_copy_ended Return
kill -0 "$first" 2>/dev/null || fail "the first copy did not carry on"

# At logout the session ends a second copy whose alert nobody dismissed: it closes the alert
# and exits 0.
for signal in TERM INT HUP; do
    start_second_copy
    wait_for 20 alert_is_shown || fail "the second copy showed no alert"
    kill -"$signal" "$SECOND"
    expect_second_copy_ended "SIG$signal"
done
kill -0 "$first" 2>/dev/null || fail "the first copy did not carry on"

# A copy killed outright leaves its lock behind; the next start takes it over.
kill -KILL "$first"
wait "$first" 2>/dev/null || true
start_stamplet
wait_for_tray_icon
third=$STAMPLET_PID

# Another user has another runtime directory, so another lock: both run.
other_runtime="$E2E_TMP/other-user-runtime"
mkdir -m 700 "$other_runtime"
XDG_RUNTIME_DIR="$other_runtime" "$STAMPLET_BIN" >"$E2E_TMP/other.out" 2>&1 &
other=$!
E2E_PIDS+=("$other")
other_icon_shown() {
    [ "$(xdotool search --all --onlyvisible --pid "$other" --classname '^stamplet$' 2>/dev/null | wc -l)" -ge 1 ]
}
wait_for 20 other_icon_shown || fail "a copy with another runtime directory was blocked"
kill -0 "$third" 2>/dev/null || fail "the running copy ended"

kill -TERM "$other" "$third"
for pid in "$other" "$third"; do
    wait_for 10 process_is_gone "$pid" || fail "SIGTERM did not end pid $pid"
    wait_status "$pid"
    status=$EXIT_STATUS
    [ "$status" = 0 ] || fail "SIGTERM ended pid $pid with status $status"
done
echo "PASS"
