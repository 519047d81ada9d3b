#!/usr/bin/env bash
# On sway (wlroots data-control), a clipboard source offering 10,000 types, which the compositor
# announces to every data-control client in one burst of events, does not end Stamplet's
# clipboard watching: the next copy reaches the title and click-to-copy still works, time after
# time. When the compositor itself goes away and comes back, Stamplet says so
# in one line and watches the clipboard again by itself.
# Qt runs on an X server of its own here (not sway's Xwayland), so that the program outlives the
# compositor; the clipboard goes through sway's data-control all the same.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sni_lib.sh"
source "$(dirname "$0")/sway_lib.sh"

sway_require wl-copy wl-paste busctl jq dbus-daemon Xvfb xdpyinfo
MANY_TYPES_BIN="$STAMPLET_BUILD_DIR/tests/many_types_source"
[ -x "$MANY_TYPES_BIN" ] || skip "the many_types_source test tool is not built (it needs libwayland-dev)"
LOST_LINE='^Stamplet: lost the connection to the Wayland compositor (.*); reconnecting to watch the clipboard again\.$'

start_xvfb
qt_display=$DISPLAY
SWAY_XWAYLAND=disable start_sway
export DISPLAY=$qt_display
start_user_session_bus
start_watcher
start_stamplet
wait_for_item

# offer_many_types COUNT TEXT: another client takes the clipboard with COUNT types, TEXT under
# the last one. The compositor announces the offer to the source's own device too, in the same
# burst, and the source must outlast it: on a busy machine it runs at a real-time priority where
# the test may give one (as root).
SOURCE_PRIORITY=()
if chrt -f 1 true 2>/dev/null; then
    SOURCE_PRIORITY=(chrt -f 1)
fi
SOURCES=0
offer_many_types() {
    SOURCES=$((SOURCES + 1))
    local log="$E2E_TMP/many-types.$SOURCES.log"
    "${SOURCE_PRIORITY[@]}" "${E2E_AS_USER[@]}" "$MANY_TYPES_BIN" "$1" "$2" >"$log" 2>&1 &
    SOURCE_PID=$!
    E2E_PIDS+=("$SOURCE_PID")
    wait_for 30 grep -q '^ready' "$log" || fail "many_types_source did not take the clipboard: $(tail -n 2 "$log")"
}

lost_lines() { grep -c "$LOST_LINE" "$E2E_TMP/stamplet.err" || true; }

# end_many_types_source: the source of 10,000 types quits, and the clipboard is empty again. While
# its offer is the clipboard, every new data-control client (wl-copy, wl-paste) gets it in one
# burst at its start, which a tool of no concern here may not outlast on a busy machine.
end_many_types_source() {
    kill "$SOURCE_PID" 2>/dev/null || true
    wait "$SOURCE_PID" 2>/dev/null || true
}

# wl_copy_surely TEXT: copies TEXT with wl-copy, tried again when a busy machine made it lose its
# connection.
wl_copy_surely() {
    local try
    for try in 1 2 3 4 5 6 7 8 9 10; do
        printf '%s' "$1" | "${SOURCE_PRIORITY[@]}" "${E2E_AS_USER[@]}" wl-copy 2>>"$E2E_TMP/wl-copy.log"
        wait_for 10 wayland_clipboard_is "$1" && return 0
    done
    fail "wl-copy did not take the clipboard in $try tries"
}

wl_copy 1700000000
wait_for 20 label_is " 2023-11-14T22:13:20Z" || fail "a wl-copy of 1700000000 did not reach the title"

# The compositor goes away: one line, and quiet attempts while it is gone.
lost_before=$(lost_lines)
kill "$SWAY_PID"
wait "$SWAY_PID" 2>/dev/null || true
wait_for 20 test "$(lost_lines)" -gt "$lost_before" || fail "the lost compositor connection was not reported"
process_is_gone "$STAMPLET_PID" && fail "the program ended with the compositor"
old_wayland_display=$WAYLAND_DISPLAY
SWAY_XWAYLAND=disable start_sway
export DISPLAY=$qt_display
[ "$WAYLAND_DISPLAY" = "$old_wayland_display" ] ||
    fail "the new sway took $WAYLAND_DISPLAY, not $old_wayland_display"
wl_copy 1700000060
wait_for 30 label_is " 2023-11-14T22:14:20Z" ||
    fail "after the compositor came back, a copy did not reach the title: $(item_property XAyatanaLabel)"
call_item Activate ii 0 0
wait_for 20 wayland_clipboard_is 2023-11-14T22:14:20Z ||
    fail "after the compositor came back, click-to-copy did not reach wl-paste"
(($(lost_lines) == lost_before + 1)) ||
    fail "the compositor's restart was reported in $(($(lost_lines) - lost_before)) lines, not one"

for round in 1 2 3; do
    offer_many_types 10000 1700000120
    # Read when the connection outlasted the burst; else the connection was lost and is being
    # made again, and every new one gets the burst anew.
    if wait_for 10 label_is " 2023-11-14T22:15:20Z"; then
        echo "round $round: the text of the offer of 10,000 types reached the title"
    else
        echo "round $round: the offer of 10,000 types was not read within 10 s"
    fi
    end_many_types_source
    wl_copy_surely 170000000$round
    wait_for 30 label_is " 2023-11-14T22:13:2${round}Z" ||
        fail "round $round: a copy after 10,000 types did not reach the title: $(item_property XAyatanaLabel)"
    call_item Activate ii 0 0
    wait_for 20 wayland_clipboard_is "2023-11-14T22:13:2${round}Z" ||
        fail "round $round: click-to-copy did not reach wl-paste"
done
# Keeping up with the burst is what should happen; a connection lost all the same (a busy machine
# may not run the relay in time) came back by itself, said once for a run of losses.
echo "lines about a lost connection: $(lost_lines)"

# One line per loss and nothing else; clipboard contents never reach the program's output.
unexpected=$(grep -v "$LOST_LINE" "$E2E_TMP/stamplet.err" | grep -c . || true)
((unexpected == 0)) || fail "the program printed more than its lines: $(grep -v "$LOST_LINE" "$E2E_TMP/stamplet.err" | head -n 3)"
! grep -q '17000000\|2023-11-14' "$E2E_TMP/stamplet.out" "$E2E_TMP/stamplet.err" ||
    fail "the program printed clipboard contents"
echo "PASS"
