#!/usr/bin/env bash
# Measures the selection tooltip's latency under Xvfb: from the left-button release that ends a
# drag-selection of a timestamp in xterm to the tooltip window being mapped, as an X client
# sees both. Prints every sample and the median; the target is a median of at most 60 ms.
#
# Usage: scripts/measure/tooltip-latency.sh [SAMPLES] [SCREENSHOT.png]
#   STAMPLET_BIN        the program to measure (default: the bench preset's Release build)
#   STAMPLET_BUILD_DIR  the tree to build the latency probe in (default: the bench preset's)
# With a second argument it also saves a screenshot of the tooltip over the terminal.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
samples=${1:-30}
screenshot=${2:-}

source "$root/scripts/measure/measure_lib.sh"
build_latency_program

source "$root/tests/e2e/lib.sh"
source "$root/tests/e2e/tooltip_lib.sh"

probe=$LATENCY_PROBE

start_xvfb 1280x800x24
start_term 300 300
start_stamplet
wait_for_first_tooltip || fail "no tooltip appeared"

if [ -n "$screenshot" ]; then
    read -r tip_x tip_y tip_w _ < <(tooltip_geometry)
    # The terminal's first row and the tooltip above it, with a little room around both.
    left=$((TERM_LEFT - 16))
    top=$((tip_y - 16))
    width=$((tip_x + tip_w + 16 - left))
    height=$((TERM_TOP + CELL_H + 16 - top))
    import -window root -crop "${width}x${height}+${left}+${top}" +repage "$screenshot"
    echo "screenshot: $screenshot"
fi

"$probe" "$TOOLTIP_TEXT" "$samples" >"$E2E_TMP/latency.txt" &
probe_pid=$!
E2E_PIDS+=("$probe_pid")
wait_for 10 grep -q ready "$E2E_TMP/latency.txt" || fail "the probe did not start"

for i in $(seq 1 "$samples"); do
    click_elsewhere
    wait_for 5 tooltip_is_hidden || fail "sample $i: the tooltip did not hide"
    drag_timestamp
    wait_for 5 tooltip_is_visible || fail "sample $i: no tooltip (PRIMARY: '$(primary_text)')"
done
wait_for 10 process_gone "$probe_pid" || fail "the probe missed some tooltips"

report_median "$E2E_TMP/latency.txt" "release -> tooltip mapped" 60
