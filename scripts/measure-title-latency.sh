#!/usr/bin/env bash
# Measures the time from xclip writing a timestamp to Stamplet's new title, read from the
# StatusNotifierItem label on a private session bus. Prints each run, the median and the maximum,
# and fails when the median is above the 50 ms target.
# Usage: scripts/measure-title-latency.sh [RUNS]   (default 50; uses a Release build in build-rel)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-50}
target_ms=50

cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTAMPLET_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-rel --target stamplet sni_test_watcher >/dev/null

export STAMPLET_BIN=$PWD/build-rel/src/app/stamplet STAMPLET_BUILD_DIR=$PWD/build-rel
source tests/e2e/lib.sh
source tests/e2e/sni_lib.sh

start_xvfb
start_session_bus
start_watcher
start_stamplet
wait_for_item

now_ms() { date +%s%3N; }

# wait_for_quickly SECONDS COMMAND...: wait_for with a finer step, so that the wait itself adds
# little to what is measured.
wait_for_quickly() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.005
    done
}
latencies=()
for ((run = 0; run < runs; run++)); do
    seconds=$((1700000000 + run * 60))
    expected=" $("$STAMPLET_BIN" decode "$seconds")"
    printf '%s' "$seconds" >"$E2E_TMP/copy.txt"
    start=$(now_ms)
    # Timed from the copy itself: xclip takes the clipboard and waits for requests.
    xclip -quiet -i -selection clipboard <"$E2E_TMP/copy.txt" >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    wait_for_quickly 5 label_is "$expected" || fail "the title did not change"
    latencies+=($(($(now_ms) - start)))
    echo "run $run: $((latencies[-1])) ms"
done
sorted=$(printf '%s\n' "${latencies[@]}" | sort -n)
median=$(awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}' <<<"$sorted")
max=$(tail -n1 <<<"$sorted")
echo "from xclip to the new title over $runs copies: median $median ms, max $max ms (target: median <= $target_ms ms)"
((median <= target_ms)) || fail "median $median ms is above the $target_ms ms target"
