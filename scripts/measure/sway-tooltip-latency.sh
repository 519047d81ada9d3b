#!/usr/bin/env bash
# Measures the selection tooltip's latency in a headless sway session: from the left-button
# release that ends a drag over a timestamp in foot (a native Wayland client), sent through a
# virtual pointer, to the pill's window being mapped on sway's Xwayland. Both are CLOCK_MONOTONIC
# times on this machine: the virtual pointer's when it sends the release, the probe's when the
# map reaches it. The 60 ms that the selection must stay unchanged are part of it. Prints every
# sample and the median; the target is a median of at most 100 ms.
#
# Usage: scripts/measure/sway-tooltip-latency.sh [SAMPLES]
#   STAMPLET_BIN        the program to measure (default: the bench preset's Release build)
#   STAMPLET_BUILD_DIR  the tree to build the latency probe and the virtual_pointer test tool in
#                       (default: the bench preset's)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
samples=${1:-20}

source "$root/scripts/measure/measure_lib.sh"
build_latency_program virtual_pointer

source "$root/tests/e2e/lib.sh"
source "$root/tests/e2e/sway_lib.sh"
sway_require foot wl-copy xdotool
sway_require_virtual_pointer

# A copy in the test's folder, for the test user, who may not reach the build tree.
probe=$E2E_TMP/tooltip-latency-probe
install -m 0755 "$LATENCY_PROBE" "$probe"

start_sway
start_virtual_pointer
start_foot_showing '1700000000 prose'
start_stamplet

show_pill() {
    drag_first_word
    wait_for 3 sway_pill_is_visible
}
wait_for 30 show_pill || fail "no pill appeared"

"${E2E_AS_USER[@]}" "$probe" "$SWAY_PILL_TEXT" "$samples" - >"$E2E_TMP/maps.txt" &
probe_pid=$!
E2E_PIDS+=("$probe_pid")
wait_for 10 grep -q ready "$E2E_TMP/maps.txt" || fail "the probe did not start"

maps_seen() { [ "$(grep -vc ready "$E2E_TMP/maps.txt")" -ge "$1" ]; }
: >"$E2E_TMP/latency.txt"
for i in $(seq 1 "$samples"); do
    # Another client's selection takes the pill away before each drag.
    wl_copy_primary 'some prose'
    wait_for 5 sway_pill_is_hidden || fail "sample $i: the pill did not hide"
    drag_first_word || fail "sample $i: the virtual pointer stopped"
    released_at=$POINTER_SENT_AT
    wait_for 5 maps_seen "$i" || fail "sample $i: no pill"
    mapped_at=$(grep -v ready "$E2E_TMP/maps.txt" | sed -n "${i}p")
    awk -v a="$mapped_at" -v r="$released_at" 'BEGIN { printf "%.1f\n", a - r }' \
        >>"$E2E_TMP/latency.txt"
done

report_median "$E2E_TMP/latency.txt" "release -> pill mapped" 100
