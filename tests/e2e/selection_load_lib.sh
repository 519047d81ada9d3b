# Helpers for tests and measurements that put huge content, or an owner that never answers, on
# the CLIPBOARD and PRIMARY selections while the program runs with its StatusNotifierItem on a
# private bus. Source after lib.sh and sni_lib.sh. Content is made in files and handed to
# xclip, never held in the shell.

TEST_OWNER_BIN="$STAMPLET_BUILD_DIR/tests/test_selection_owner"

# text_file BYTES: prints the name of a file of BYTES digits (not a timestamp: far too long).
text_file() {
    local file="$E2E_TMP/text.$1"
    [ -f "$file" ] || head -c "$1" /dev/zero | tr '\0' 7 >"$file"
    echo "$file"
}

# offer_file SELECTION FILE: xclip owns SELECTION (clipboard or primary) with the file's
# content; returns once it does. OWNER_PID names it.
OWNERS=0
offer_file() {
    OWNERS=$((OWNERS + 1))
    local log="$E2E_TMP/owner.$OWNERS.log"
    # -quiet keeps xclip in the foreground and makes it say when it owns the selection.
    xclip -quiet -i -selection "$1" <"$2" >"$log" 2>&1 &
    OWNER_PID=$!
    E2E_PIDS+=("$OWNER_PID")
    wait_for 60 grep -q 'Waiting for selection request' "$log" || fail "xclip did not take $1"
}

# offer_text SELECTION TEXT
offer_text() {
    printf '%s' "$2" >"$E2E_TMP/short.txt"
    offer_file "$1" "$E2E_TMP/short.txt"
}

# offer_nothing SELECTION: an owner that takes SELECTION and never answers a request for it.
offer_nothing() {
    start_test_owner "$1" silent
}

# offer_incremental SELECTION BYTES: an owner that offers BYTES digits incrementally, made on
# the fly. OWNER_LOG lists the requests it got ("request UTF8_STRING") and the increments it
# sent ("increment").
offer_incremental() {
    start_test_owner "$1" incremental "$2"
}

start_test_owner() {
    OWNERS=$((OWNERS + 1))
    OWNER_LOG="$E2E_TMP/owner.$OWNERS.log"
    "$TEST_OWNER_BIN" "$@" >"$OWNER_LOG" 2>&1 &
    OWNER_PID=$!
    E2E_PIDS+=("$OWNER_PID")
    wait_for 20 grep -q '^owning ' "$OWNER_LOG" || fail "the test owner did not take $1"
}

# resident_peak_kb: the program's resident peak so far (VmHWM).
resident_peak_kb() {
    awk '/^VmHWM:/ {print $2}' "/proc/$STAMPLET_PID/status"
}

# start_tray_probe: asks the program for its tray menu over D-Bus every 10 ms, as a panel does
# when it opens the menu, recording each round trip in milliseconds until stop_tray_probe.
start_tray_probe() {
    TRAY_PROBE_LOG="$E2E_TMP/tray-probe.$OWNERS.log"
    "$STAMPLET_BUILD_DIR/tests/tray_round_trip_probe" "$ITEM" >"$TRAY_PROBE_LOG" 2>&1 &
    TRAY_PROBE_PID=$!
    E2E_PIDS+=("$TRAY_PROBE_PID")
    wait_for 10 test -s "$TRAY_PROBE_LOG" || fail "the tray did not answer the first probe"
}

# stop_tray_probe: ends the probe. TRAY_PROBES is the number of round trips, TRAY_SLOWEST_MS the
# slowest ("failed" when a call failed), TRAY_SLOW the number that took 100 ms or more.
stop_tray_probe() {
    kill "$TRAY_PROBE_PID" 2>/dev/null || true
    wait "$TRAY_PROBE_PID" 2>/dev/null || true
    TRAY_PROBES=$(wc -l <"$TRAY_PROBE_LOG")
    TRAY_SLOW=$(awk '$1 >= 100' "$TRAY_PROBE_LOG" | wc -l)
    if grep -q failed "$TRAY_PROBE_LOG"; then
        TRAY_SLOWEST_MS=failed
    else
        TRAY_SLOWEST_MS=$(sort -n "$TRAY_PROBE_LOG" | tail -n1)
    fi
}

# expect_tray_answered WHAT: after stop_tray_probe, fails unless the tray answered throughout.
# None may take a second: a read that waited for the owner (Qt's waits five seconds) or for the
# whole text would. The target is 100 ms, which an idle machine meets with room to spare and
# scripts/measure/large-selections.sh measures; a machine busy with other tests leaves some
# round trips waiting for a processor, so here only most of them must meet it.
expect_tray_answered() {
    [ "$TRAY_SLOWEST_MS" != failed ] || fail "$1: the tray did not answer"
    ((TRAY_SLOWEST_MS < 1000)) || fail "$1: the tray took $TRAY_SLOWEST_MS ms to answer"
    ((TRAY_SLOW * 4 <= TRAY_PROBES)) ||
        fail "$1: $TRAY_SLOW of $TRAY_PROBES tray round trips took 100 ms or more"
}

# select_with_mouse SELECTION-SETTER...: a left press on the bare desktop, then the command
# that changes PRIMARY, then the release: the selection tooltip reads PRIMARY after this
# release, as after a drag that selected text.
select_with_mouse() {
    xdotool mousemove 900 600 mousedown 1
    "$@"
    xdotool mouseup 1
}

# pill_shown TEXT: the tooltip pill with TEXT is on screen.
pill_shown() {
    [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]
}
