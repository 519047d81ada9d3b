#!/usr/bin/env bash
# Measures Stamplet's clipboard on a headless sway (wlroots data-control), as an unprivileged
# user when run as root:
#   1. wl-copy -> new title: from starting wl-copy to the StatusNotifierItem's XAyatanaNewLabel
#      signal, timed by the bus itself (dbus-monitor's time stamps); each run and the median.
#   2. A 100 MB copy: peak resident memory (VmHWM) of the program, whether the title clears, and
#      how long the tray's menu takes to answer GetLayout right after the copy.
# Usage: scripts/measure-wayland-clipboard.sh [RUNS]   (uses a Release build in build-rel)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}

cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTAMPLET_BUILD_BENCHMARKS=OFF >/dev/null
nice -n 10 cmake --build build-rel --target stamplet sni_test_watcher >/dev/null

export STAMPLET_BIN=$PWD/build-rel/src/app/stamplet STAMPLET_BUILD_DIR=$PWD/build-rel
source tests/e2e/lib.sh
source tests/e2e/sni_lib.sh
source tests/e2e/sway_lib.sh
sway_require foot wl-copy wl-paste busctl jq dbus-monitor

start_sway
start_user_session_bus
start_watcher
start_foot
start_stamplet
wait_for_item

monitor_log="$E2E_TMP/labels.log"
"${E2E_AS_USER[@]}" dbus-monitor --session "type='signal',member='XAyatanaNewLabel'" >"$monitor_log" 2>&1 &
E2E_PIDS+=($!)
wait_for 5 grep -q 'NameAcquired\|member=NameLost\|signal' "$monitor_log" || true

# label_time LABEL: the bus time stamp (seconds) of the last signal that set LABEL.
label_time() {
    awk -v want="string \"$1\"" '
        /^signal time=/ { split($2, t, "="); time = t[2]; first = 1; next }
        first && index($0, want) { found = time } { first = 0 }
        END { if (found == "") exit 1; print found }' "$monitor_log"
}
now_s() { date +%s.%N; }
milliseconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) * 1000 }'; }

latencies=()
for ((run = 0; run < runs; run++)); do
    seconds=$((1700000000 + (run + 1) * 60))
    expected=" $("$STAMPLET_BIN" decode "$seconds")"
    start=$(now_s)
    printf '%s' "$seconds" | "${E2E_AS_USER[@]}" wl-copy
    wait_for 5 label_time "$expected" || fail "the title did not change in run $run"
    latencies+=("$(milliseconds "$start" "$(label_time "$expected")")")
    echo "run $run: ${latencies[-1]} ms"
    # A copy of prose between runs, so each value is new.
    printf 'prose' | "${E2E_AS_USER[@]}" wl-copy
    wait_for 5 label_is "" || fail "the title did not clear"
done
median=$(printf '%s\n' "${latencies[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}')
echo "median from wl-copy to the new title: $median ms over $runs runs (target <= 50 ms)"

rss_kb() { awk -v key="$1:" '$1 == key {print $2}' "/proc/$STAMPLET_PID/status"; }
wl_copy 1700000000
wait_for 10 label_is " 2023-11-14T22:13:20Z" || fail "the title did not show the value"
echo "before the 100 MB copy: VmRSS $(rss_kb VmRSS) kB, VmHWM $(rss_kb VmHWM) kB"
start=$(now_s)
head -c 100000000 /dev/zero | tr '\0' '7' | "${E2E_AS_USER[@]}" wl-copy
copied=$(now_s)
wait_for 10 label_is "" || fail "the 100 MB copy did not clear the title"
cleared=$(now_s)
menu_start=$(now_s)
call_menu GetLayout iias -- 0 -1 0 >/dev/null || fail "GetLayout failed"
menu_end=$(now_s)
echo "100 MB copy: wl-copy took $(milliseconds "$start" "$copied") ms; title cleared $(milliseconds "$copied" "$cleared") ms later"
echo "GetLayout answered in $(milliseconds "$menu_start" "$menu_end") ms (busctl included; target < 100 ms)"
echo "after the 100 MB copy: VmRSS $(rss_kb VmRSS) kB, VmHWM (peak) $(rss_kb VmHWM) kB (target < 40 MB)"
