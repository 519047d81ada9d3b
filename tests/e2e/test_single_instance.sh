#!/usr/bin/env bash
# One copy per user: a second copy shows an alert and exits 0 once it is dismissed, and the
# first carries on; a lock left by a killed copy does not block the next start; another
# user's runtime directory holds another lock.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_tray
start_stamplet
first=$STAMPLET_PID
wait_for_tray_icon

"$STAMPLET_BIN" >"$E2E_TMP/second.out" 2>&1 &
second=$!
E2E_PIDS+=("$second")

alert_window() {
    xdotool search --all --onlyvisible --pid "$second" --name '^Stamplet$' 2>/dev/null | head -n1
}
alert_is_shown() {
    [ -n "$(alert_window)" ]
}
wait_for 20 alert_is_shown || fail "the second copy showed no alert"
process_is_gone "$second" && fail "the second copy did not wait for the alert"

xdotool windowfocus --sync "$(alert_window)" key Return
wait_for 10 process_is_gone "$second" || fail "the second copy did not exit after Return"
wait_status "$second"
status=$EXIT_STATUS
[ "$status" = 0 ] || fail "the second copy exited with status $status"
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
