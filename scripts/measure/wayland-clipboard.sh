#!/usr/bin/env bash
# Measures Stamplet's clipboard on a headless sway (wlroots data-control), as an unprivileged
# user when run as root:
#   1. wl-copy -> new title: from starting wl-copy to the StatusNotifierItem's XAyatanaNewLabel
#      signal, timed by the bus itself (dbus-monitor's time stamps); each run and the median.
#      Also the part after wl-copy set the selection (its own WAYLAND_DEBUG time stamp of the
#      set_selection request), which leaves out wl-copy's start, and after the compositor announced
#      the copy, as another data-control client (wl-paste --watch) saw it.
#   2. A 100 MB copy: peak resident memory (VmHWM) of the program, whether the title clears, and
#      how long the tray's menu takes to answer GetLayout right after the copy (from the call to
#      the reply on the bus, and with busctl's own start included).
# Usage: scripts/measure/wayland-clipboard.sh [RUNS]   (uses the bench preset's Release build)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-20}

source scripts/measure/measure_lib.sh
build_measured_program sni_test_watcher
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

monitor_log="$E2E_TMP/bus.log"
"${E2E_AS_USER[@]}" dbus-monitor --session >"$monitor_log" 2>&1 &
E2E_PIDS+=($!)
wait_for 5 grep -q '^signal' "$monitor_log" || true
# Each clipboard change, as another data-control client learns of it.
watch_log="$E2E_TMP/changes.log"
"${E2E_AS_USER[@]}" touch "$watch_log"
# shellcheck disable=SC2016 # $0 is for sh -c: the log file, passed as its argument
"${E2E_AS_USER[@]}" wl-paste --watch sh -c 'date +%s.%N >>"$0"' "$watch_log" 2>/dev/null &
watch_pid=$!
E2E_PIDS+=("$watch_pid")

# label_time LABEL: the bus time stamp (seconds) of the last signal that set LABEL.
label_time() {
    awk -v want="string \"$1\"" '
        /^signal time=/ { split($2, t, "="); time = t[2]; first = 1; next }
        first && index($0, want) { found = time } { first = 0 }
        END { if (found == "") exit 1; print found }' "$monitor_log"
}
now_s() { date +%s.%N; }
milliseconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) * 1000 }'; }

# request_time LOG: the wall-clock time (seconds) of the set_selection request in a WAYLAND_DEBUG
# log. libwayland prints microseconds truncated to 32 bits; the full time is the latest one
# before NOW that ends in those bits.
request_time() {
    awk -v now="$2" '/-> .*set_selection\(/ {
            stamp = $0; sub(/^\[ */, "", stamp); sub(/\].*/, "", stamp)
            split(stamp, part, "."); low = part[1] * 1000 + part[2]
            now_us = now * 1e6; wrap = 4294967296
            t = now_us - (now_us % wrap) + low; if (t > now_us) t -= wrap
            printf "%.6f\n", t / 1e6; exit }' "$1"
}

latencies=()
after_request=()
after_announce=()
for ((run = 0; run < runs; run++)); do
    changes_before=$(wc -l <"$watch_log" 2>/dev/null || echo 0)
    seconds=$((1700000000 + (run + 1) * 60))
    expected=" $("$STAMPLET_BIN" decode "$seconds")"
    start=$(now_s)
    debug_log="$E2E_TMP/wl-copy.$run.log"
    printf '%s' "$seconds" | "${E2E_AS_USER[@]}" env WAYLAND_DEBUG=client wl-copy 2>"$debug_log"
    wait_for 5 label_time "$expected" || fail "the title did not change in run $run"
    label_at=$(label_time "$expected")
    latencies+=("$(milliseconds "$start" "$label_at")")
    requested=$(request_time "$debug_log" "$label_at")
    after_request+=("$(milliseconds "${requested:-$start}" "$label_at")")
    announced=$(sed -n "$((changes_before + 1))p" "$watch_log")
    after_announce+=("$(milliseconds "${announced:-$start}" "$label_at")")
    echo "run $run: ${latencies[-1]} ms (after wl-copy set the selection: ${after_request[-1]} ms; after the compositor announced it: ${after_announce[-1]} ms)"
    # A copy of prose between runs, so each value is new.
    printf 'prose' | "${E2E_AS_USER[@]}" wl-copy
    wait_for 5 label_is "" || fail "the title did not clear"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
echo "median from wl-copy to the new title: $(median "${latencies[@]}") ms over $runs runs (target <= 50 ms)"
echo "median from wl-copy's set_selection request to the new title: $(median "${after_request[@]}") ms"
echo "median from the compositor's announcement to the new title: $(median "${after_announce[@]}") ms"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
kill "$watch_pid" 2>/dev/null || true

rss_kb() { awk -v key="$1:" '$1 == key {print $2}' "/proc/$STAMPLET_PID/status"; }
wl_copy 1700000000
wait_for 10 label_is " 2023-11-14T22:13:20Z" || fail "the title did not show the value"
echo "before the 100 MB copy: VmRSS $(rss_kb VmRSS) kB, VmHWM $(rss_kb VmHWM) kB"
start=$(now_s)
head -c 100000000 /dev/zero | tr '\0' '7' | "${E2E_AS_USER[@]}" wl-copy
copied=$(now_s)
wait_for 10 label_is "" || fail "the 100 MB copy did not clear the title"
cleared=$(label_time "")
menu_start=$(now_s)
call_menu GetLayout iias -- 0 -1 0 >/dev/null || fail "GetLayout failed"
menu_end=$(now_s)
# On the bus: the last GetLayout call and the reply to it.
read -r call_time call_serial < <(awk '/^method call time=.*member=GetLayout/ {
        for (i = 1; i <= NF; i++) { if ($i ~ /^time=/) t = substr($i, 6); if ($i ~ /^serial=/) s = substr($i, 8) }
        sender = $0; sub(/.*sender=/, "", sender); sub(/ .*/, "", sender) } END { print t, s }' "$monitor_log")
reply_time=$(awk -v serial="reply_serial=$call_serial" '/^method return time=/ && index($0, serial) {
        for (i = 1; i <= NF; i++) if ($i ~ /^time=/) t = substr($i, 6) } END { print t }' "$monitor_log")
echo "100 MB copy: wl-copy took $(milliseconds "$start" "$copied") ms; title cleared $(milliseconds "$copied" "$cleared") ms after wl-copy returned"
echo "GetLayout answered in $(milliseconds "$call_time" "$reply_time") ms on the bus, $(milliseconds "$menu_start" "$menu_end") ms with busctl's start (target < 100 ms)"
echo "after the 100 MB copy: VmRSS $(rss_kb VmRSS) kB, VmHWM (peak) $(rss_kb VmHWM) kB (target < 40 MB)"
