#!/usr/bin/env bash
# A 100 MB text on the clipboard or in PRIMARY reads as no text without ever being read whole:
# the title clears, the resident peak barely moves, and the tray answers a panel within 100 ms
# throughout.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sni_lib.sh"
source "$(dirname "$0")/selection_load_lib.sh"

require_tools xclip xdotool busctl jq

size=100000000
# Far less than the text: a read that held it whole would grow by at least its size.
max_growth_kb=10240

start_xvfb
start_session_bus
start_watcher
start_stamplet
wait_for_item
big=$(text_file "$size")

# expect_tray_answered_and_memory_flat WHAT PEAK-BEFORE
expect_tray_answered_and_memory_flat() {
    stop_tray_probe
    expect_tray_answered "$1"
    local growth=$(($(resident_peak_kb) - $2))
    ((growth < max_growth_kb)) || fail "$1: the resident peak grew by $growth kB"
    echo "$1: resident peak +$growth kB, tray round trips: $TRAY_PROBES, slowest $TRAY_SLOWEST_MS ms, $TRAY_SLOW at 100 ms or more"
}

# The clipboard: a timestamp first, so that the title has something to clear.
offer_text clipboard 1700000000
wait_for 10 label_is " 2023-11-14T22:13:20Z" || fail "the copied timestamp did not reach the title"
peak=$(resident_peak_kb)
start_tray_probe
offer_file clipboard "$big"
wait_for 10 label_is "" || fail "a 100 MB copy did not clear the title"
expect_tray_answered_and_memory_flat "100 MB clipboard" "$peak"

# PRIMARY: a selection made between a press and a release is read after the release. The
# owner offers 100 MB incrementally and would send all of it to a reader that asked.
select_with_mouse offer_text primary 1700000123
wait_for 10 pill_shown 2023-11-14T22:15:23Z || fail "a selected timestamp showed no pill"
peak=$(resident_peak_kb)
start_tray_probe
select_with_mouse offer_incremental primary "$size"
wait_for 10 grep -q '^request UTF8_STRING$' "$OWNER_LOG" ||
    fail "the program did not ask for the 100 MB selection"
pill_shown 2023-11-14T22:15:23Z && fail "the pill stayed up after a new press"
big_owner_log=$OWNER_LOG
# The program still reads the next selection as usual.
select_with_mouse offer_text primary 1700000123
wait_for 10 pill_shown 2023-11-14T22:15:23Z || fail "no pill for a timestamp after the 100 MB one"
# Announced as far too long, the transfer was never started.
grep -q '^increment$' "$big_owner_log" && fail "the program started the 100 MB transfer"
expect_tray_answered_and_memory_flat "100 MB selection" "$peak"
echo "PASS"
