#!/usr/bin/env bash
# Measures the selection tooltip's latency in a nested GNOME Shell Wayland session with Stamplet's
# extension: from the left-button release that ends a double-click on a timestamp in foot (a
# native Wayland client), as Xvfb sees it, to the pill's window being mapped on GNOME Shell's
# Xwayland. Prints every sample and the median; the target is a median of at most 100 ms.
#
# Usage: scripts/measure/gnome-tooltip-latency.sh [SAMPLES]
#   STAMPLET_BIN        the program to measure (default: the bench preset's Release build)
#   STAMPLET_BUILD_DIR  the tree to build the latency probe in (default: the bench preset's)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
samples=${1:-20}

source "$root/scripts/measure/measure_lib.sh"
build_latency_program
export STAMPLET_SOURCE_DIR=$root

source "$root/tests/e2e/lib.sh"
source "$root/tests/e2e/sway_lib.sh"
source "$root/tests/e2e/gnome_wayland_lib.sh"
gnome_require foot

# A copy in the test's folder, for the test user, who may not reach the build tree.
probe=$E2E_TMP/tooltip-latency-probe
install -m 0755 "$LATENCY_PROBE" "$probe"

start_nested_gnome
start_gnome_foot_and_stamplet

pill_is_visible() {
    [ -n "$(on_xwayland xdotool search --onlyvisible --name '^2023-11-14T22:13:20Z$' 2>/dev/null)" ]
}
pill_is_hidden() { ! pill_is_visible; }
show_pill() {
    gnome_pointer_to 30 8
    gnome_click 2
    wait_for 3 pill_is_visible
}
wait_for 45 show_pill || fail "no pill appeared"

on_xwayland "$probe" 2023-11-14T22:13:20Z "$samples" "$DISPLAY" >"$E2E_TMP/latency.txt" &
probe_pid=$!
E2E_PIDS+=("$probe_pid")
wait_for 10 grep -q ready "$E2E_TMP/latency.txt" || fail "the probe did not start"

# A double-click whose selection reaches Xwayland too late shows nothing; it is tried again and
# counted, and the probe measures from the release of the try that showed the pill.
misses=0
for i in $(seq 1 "$samples"); do
    gnome_pointer_to 400 300
    gnome_click
    wait_for 5 pill_is_hidden || fail "sample $i: the pill did not hide"
    for try in 1 2 3; do
        gnome_pointer_to 30 8
        gnome_click 2
        wait_for 2 pill_is_visible && break
        misses=$((misses + 1))
        ((try < 3)) || fail "sample $i: no pill after three double-clicks"
    done
done
wait_for 10 process_is_gone "$probe_pid" || fail "the probe missed some pills"

echo "double-clicks that showed nothing: $misses"
report_median "$E2E_TMP/latency.txt" "release -> pill mapped" 100
