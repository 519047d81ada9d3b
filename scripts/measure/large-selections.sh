#!/usr/bin/env bash
# Measures what very large clipboard and PRIMARY texts cost the running program: for each size,
# the resident peak (VmHWM) after the copy and after the selection, how long the title took to
# clear, and the slowest tray round trip (a panel's GetLayout over D-Bus) throughout. The text is
# made in a file and offered by xclip, never held by this script.
# Usage: scripts/measure/large-selections.sh [BYTES...]   (default: 100 MB and 1 GB; uses the
# bench preset's Release build)
set -euo pipefail
cd "$(dirname "$0")/../.."
sizes=("$@")
[ "${#sizes[@]}" -gt 0 ] || sizes=(100000000 1000000000)

source scripts/measure/measure_lib.sh
build_measured_program sni_test_watcher test_selection_owner tray_round_trip_probe
source tests/e2e/lib.sh
source tests/e2e/sni_lib.sh
source tests/e2e/selection_load_lib.sh

start_xvfb
start_session_bus
start_watcher
start_stamplet
wait_for_item
echo "resident peak after start: $(resident_peak_kb) kB"

now_ms() { date +%s%3N; }
probed_at_least() { (($(wc -l <"$TRAY_PROBE_LOG") >= $1)); }
run=0
for size in "${sizes[@]}"; do
    file=$(text_file "$size")
    mb=$((size / 1000000))

    # The clipboard: a timestamp, so that the title has something to clear, then the text.
    run=$((run + 1))
    seconds=$((1700000000 + run * 60))
    offer_text clipboard "$seconds"
    wait_for 10 label_is " $("$STAMPLET_BIN" decode "$seconds")" || fail "the timestamp did not reach the title"
    start_tray_probe
    offer_file clipboard "$file"
    offered=$(now_ms)
    wait_for 60 label_is "" || fail "the $mb MB copy did not clear the title"
    cleared=$(($(now_ms) - offered))
    # A few more round trips after the read has ended.
    probes=$(wc -l <"$TRAY_PROBE_LOG")
    wait_for 10 probed_at_least $((probes + 5)) || fail "the tray stopped answering"
    stop_tray_probe
    echo "$mb MB clipboard: title cleared ${cleared} ms after xclip owned it;" \
        "resident peak $(resident_peak_kb) kB; slowest tray round trip $TRAY_SLOWEST_MS ms of $TRAY_PROBES ($TRAY_SLOW at 100 ms or more)"

    # PRIMARY: a timestamp selected between a press and a release shows the pill; then an
    # owner that offers the text incrementally (and would send it all) is asked and shows
    # nothing.
    select_with_mouse offer_text primary 1700000123
    wait_for 10 pill_shown 2023-11-14T22:15:23Z || fail "a selected timestamp showed no pill"
    start_tray_probe
    select_with_mouse offer_incremental primary "$size"
    released=$(now_ms)
    wait_for 60 grep -q '^request UTF8_STRING$' "$OWNER_LOG" ||
        fail "the program did not ask for the $mb MB selection"
    asked=$(($(now_ms) - released))
    select_with_mouse offer_text primary 1700000123
    wait_for 10 pill_shown 2023-11-14T22:15:23Z || fail "no pill after the $mb MB selection"
    stop_tray_probe
    echo "$mb MB selection: asked for ${asked} ms after the release; increments sent:" \
        "$(grep -c '^increment$' "$OWNER_LOG" || true);" \
        "resident peak $(resident_peak_kb) kB; slowest tray round trip $TRAY_SLOWEST_MS ms of $TRAY_PROBES ($TRAY_SLOW at 100 ms or more)"
    rm -f "$file"
done
