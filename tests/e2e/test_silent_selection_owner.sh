#!/usr/bin/env bash
# An owner of the clipboard or of PRIMARY that never answers neither freezes the tray nor the
# selection tooltip: its content reads as no text within the read deadline, and what comes next
# is read as usual.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sni_lib.sh"
source "$(dirname "$0")/selection_load_lib.sh"

require_tools xclip xdotool busctl jq


start_xvfb
start_session_bus
start_watcher
start_stamplet
wait_for_item

expect_tray_answered_throughout() {
    stop_tray_probe
    expect_tray_answered "$1"
    echo "$1: tray round trips: $TRAY_PROBES, slowest $TRAY_SLOWEST_MS ms, $TRAY_SLOW at 100 ms or more"
}

offer_text clipboard 1700000000
wait_for 20 label_is " 2023-11-14T22:13:20Z" || fail "the copied timestamp did not reach the title"
start_bus_log
start_tray_probe
offer_nothing clipboard
# From the moment the owner took the clipboard (it says when) to the item's announcement of the
# cleared title, both read off afterwards, so that the test's own polling adds nothing.
taken=$(($(sed -n 's/^owning //p' "$OWNER_LOG") / 1000))
wait_for 20 label_is "" || fail "an owner that never answers did not clear the title"
cleared_at=$(announced_labels "$taken" | awk -F '\t' '$3 == "" {print $1; exit}')
[ -n "$cleared_at" ] || fail "the cleared title was not announced"
cleared=$((cleared_at - taken))
# The 300 ms read deadline plus the time to notice the change, which a busy machine stretches;
# waiting for the owner as Qt does takes 5 s or more.
((cleared < 2500)) || fail "the title cleared only after $cleared ms"
offer_text clipboard 1700000060
wait_for 20 label_is " 2023-11-14T22:14:20Z" || fail "the next copy did not reach the title"
expect_tray_answered_throughout "silent clipboard owner (title cleared after $cleared ms)"

start_tray_probe
select_with_mouse offer_nothing primary
select_with_mouse offer_text primary 1700000123
wait_for 10 pill_shown 2023-11-14T22:15:23Z ||
    fail "no pill for a timestamp selected after a silent selection owner"
expect_tray_answered_throughout "silent selection owner"
echo "PASS"
