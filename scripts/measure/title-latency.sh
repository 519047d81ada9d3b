#!/usr/bin/env bash
# Measures the time from a copy to Stamplet's new title, announced by its StatusNotifierItem on a
# private session bus. The copying application is tests/tools/TestSelectionOwner, which notes
# the time just before it takes the clipboard, so that starting a process does not count. Prints each run, the median and the maximum,
# and fails when the median is above the 50 ms target.
# Usage: scripts/measure/title-latency.sh [RUNS]   (default 50; uses the bench preset's Release build)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-50}
target_ms=50

source scripts/measure/measure_lib.sh
build_measured_program sni_test_watcher test_selection_owner
source tests/e2e/lib.sh
source tests/e2e/sni_lib.sh

start_xvfb
start_session_bus
start_watcher
start_stamplet
wait_for_item

# The item announces each new label with an XAyatanaNewLabel signal; every line dbus-monitor
# prints is stamped with the time it arrived, by the shell itself (no process per line), so
# how often this script looks does not count.
monitor_log="$E2E_TMP/labels.log"
dbus-monitor --session "type='signal',interface='org.kde.StatusNotifierItem',member='XAyatanaNewLabel'" |
    while IFS= read -r line; do printf '%s %s\n' "${EPOCHREALTIME/./}" "$line"; done >"$monitor_log" &
E2E_PIDS+=($!)
wait_for 10 test -s "$monitor_log" || fail "dbus-monitor did not start"

# label_time LABEL: the time (microseconds) at which the item announced LABEL.
label_time() {
    awk -v want="string \"$1\"" 'index($0, want) {print $1; found = 1; exit} END {exit !found}' "$monitor_log"
}

latencies=()
for ((run = 0; run < runs; run++)); do
    seconds=$((1700000000 + run * 60))
    expected=" $("$STAMPLET_BIN" decode "$seconds")"
    owner_log="$E2E_TMP/owner.$run.log"
    "$STAMPLET_BUILD_DIR/tests/test_selection_owner" clipboard text "$seconds" >"$owner_log" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 5 grep -q '^owning ' "$owner_log" || fail "the copy did not take the clipboard"
    start=$(awk '/^owning / {print $2}' "$owner_log")
    wait_for 5 label_time "$expected" || fail "the title did not change"
    latencies+=($((($(label_time "$expected") - start) / 1000)))
    echo "run $run: $((latencies[-1])) ms"
done
sorted=$(printf '%s\n' "${latencies[@]}" | sort -n)
median=$(awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}' <<<"$sorted")
max=$(tail -n1 <<<"$sorted")
echo "from the copy to the new title over $runs copies: median $median ms, max $max ms (target: median <= $target_ms ms)"
((median <= target_ms)) || fail "median $median ms is above the $target_ms ms target"
