#!/usr/bin/env bash
# Measures the time from xclip writing a timestamp to Stamplet's new title, read from the
# StatusNotifierItem label on a private session bus. Prints each run and the median.
# Usage: scripts/measure-title-latency.sh [RUNS]   (uses a Release build in build-rel)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}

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
latencies=()
for ((run = 0; run < runs; run++)); do
    seconds=$((1700000000 + run * 60))
    expected=" $("$STAMPLET_BIN" decode "$seconds")"
    start=$(now_ms)
    copy_text "$seconds"
    wait_for 5 label_is "$expected" || fail "the title did not change"
    latencies+=($(($(now_ms) - start)))
    echo "run $run: $((latencies[-1])) ms"
done
median=$(printf '%s\n' "${latencies[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}')
echo "median from xclip to the new title: $median ms (poll interval 500 ms)"
