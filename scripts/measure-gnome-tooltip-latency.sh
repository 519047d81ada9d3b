#!/usr/bin/env bash
# Measures the selection tooltip's latency in a nested GNOME Shell Wayland session with Stamplet's
# extension: from the left-button release that ends a double-click on a timestamp in foot (a
# native Wayland client), as Xvfb sees it, to the pill's window being mapped on GNOME Shell's
# Xwayland. Prints every sample and the median; the target is a median of at most 100 ms.
#
# Usage: scripts/measure-gnome-tooltip-latency.sh [SAMPLES]
#   STAMPLET_BIN   the program to measure (default: an optimised build in build-latency)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
samples=${1:-20}

if [ -z "${STAMPLET_BIN:-}" ]; then
    cmake -S . -B build-latency -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DSTAMPLET_BUILD_TESTS=OFF -DSTAMPLET_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build build-latency --target stamplet >/dev/null
    export STAMPLET_BIN=$root/build-latency/src/app/stamplet
fi
export STAMPLET_SOURCE_DIR=$root

source "$root/tests/e2e/lib.sh"
source "$root/tests/e2e/sway_lib.sh"
source "$root/tests/e2e/gnome_lib.sh"
gnome_require foot

probe=$E2E_TMP/tooltip-latency-probe
c++ -std=c++20 -O2 -o "$probe" "$root/scripts/tooltip-latency-probe.cpp" -lX11 -lXi

start_nested_gnome
"${E2E_AS_USER[@]}" env -u DISPLAY foot --fullscreen -o pad=0x0 -o font=monospace:size=12 \
    sh -c "printf '1700000000 prose'; exec sleep 600" >"$E2E_TMP/foot.log" 2>&1 &
E2E_PIDS+=($!)
DISPLAY=$XWAYLAND_DISPLAY XAUTHORITY=$XWAYLAND_AUTH XDG_SESSION_TYPE=wayland \
    XDG_CURRENT_DESKTOP=GNOME start_stamplet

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

grep -v ready "$E2E_TMP/latency.txt" | sort -n >"$E2E_TMP/sorted.txt"
echo "release -> pill mapped, ms (sorted):" $(cat "$E2E_TMP/sorted.txt")
count=$(wc -l <"$E2E_TMP/sorted.txt")
median=$(awk -v n="$count" 'NR == int((n + 1) / 2) { a = $1 } NR == int(n / 2) + 1 { b = $1 }
    END { printf "%.1f", (a + b) / 2 }' "$E2E_TMP/sorted.txt")
echo "median: $median ms over $count samples (target: at most 100 ms); double-clicks that showed nothing: $misses"
awk -v m="$median" 'BEGIN { exit !(m <= 100) }'
