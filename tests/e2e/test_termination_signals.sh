#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end Stamplet the orderly way, with exit status 0 and nothing said,
# whenever they come: while it is still loading its tray library and starting Qt, and once its
# icon is up; alone, as the pair a session sends at logout (SIGTERM, then SIGHUP at once), as a
# burst, and as SIGTERM followed by SIGHUP after SIGHUP until the program has ended, so that
# later signals arrive during every step of the shutdown the first one began. Each case is run a
# few times, since what it catches is a race.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_tray

repeats=5

# is_loading: the process has begun to load its tray library (and Qt with it), the moment from
# which the program, not the system's default, answers these signals. Before its main() runs,
# nothing of the program's own can.
is_loading() {
    grep -q 'libstamplet-tray' "/proc/$STAMPLET_PID/maps" 2>/dev/null
}

# expect_orderly_end CASE SIGNAL...: sends the signals to the running copy one right after the
# other (HUP... stands for SIGHUP sent over and over until the program has ended, so that some
# arrive during every step of its shutdown); it ends with status 0 and prints nothing.
expect_orderly_end() {
    local case=$1 signal deadline=$(($(now_ms) + 20000))
    shift
    for signal in "$@"; do
        if [ "$signal" = "HUP..." ]; then
            while kill -HUP "$STAMPLET_PID" 2>/dev/null && (($(now_ms) < deadline)); do :; done
        else
            kill -"$signal" "$STAMPLET_PID" 2>/dev/null || true
        fi
    done
    wait_for 20 process_is_gone "$STAMPLET_PID" || fail "$case: Stamplet did not end"
    wait_status "$STAMPLET_PID"
    [ "$EXIT_STATUS" = 0 ] || fail "$case: it ended with status $EXIT_STATUS"
    [ ! -s "$E2E_TMP/stamplet.err" ] || fail "$case: it said: $(cat "$E2E_TMP/stamplet.err")"
}

signal_sets=("TERM" "TERM HUP" "HUP TERM INT TERM HUP" "TERM HUP...")

for signals in "${signal_sets[@]}"; do
    for ((run = 1; run <= repeats; run++)); do
        start_stamplet
        wait_for 20 is_loading || fail "Stamplet did not begin to load its tray library"
        # shellcheck disable=SC2086 # one word per signal
        expect_orderly_end "SIG${signals// /+SIG} while loading, run $run" $signals
    done
    echo "ok: SIG${signals// /+SIG} while loading"
done

for signals in "${signal_sets[@]}"; do
    for ((run = 1; run <= repeats; run++)); do
        start_stamplet
        wait_for_tray_icon
        # shellcheck disable=SC2086 # one word per signal
        expect_orderly_end "SIG${signals// /+SIG} once running, run $run" $signals
    done
    echo "ok: SIG${signals// /+SIG} once running"
done
echo "PASS"
