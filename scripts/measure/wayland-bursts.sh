#!/usr/bin/env bash
# Measures how Stamplet takes a clipboard offer of thousands of types on a headless sway (wlroots
# data-control), as an unprivileged user when run as root. The compositor announces such an offer
# in one burst of events and gives up on a client whose socket fills meanwhile. For each burst a
# fresh Stamplet starts, a source offers TYPES types with 1700000120 under the last one, and the
# script counts the bursts whose text reached the title within 3 s, and among them those that
# needed no new connection (no "lost the connection" line). With OTHER, another build of the
# program takes its turn after each burst, for a comparison under the same load.
# Usage: scripts/measure/wayland-bursts.sh [BURSTS [TYPES [OTHER-STAMPLET]]]
#   (defaults: 20 bursts of 10000 types; uses the bench preset's Release build)
set -euo pipefail
cd "$(dirname "$0")/../.."
bursts=${1:-20}
types=${2:-10000}
other=${3:-}

source scripts/measure/measure_lib.sh
build_measured_program sni_test_watcher many_types_source
source tests/e2e/lib.sh
source tests/e2e/sni_lib.sh
source tests/e2e/sway_lib.sh
sway_require busctl jq dbus-daemon Xvfb xdpyinfo
MANY_TYPES_BIN="$STAMPLET_BUILD_DIR/tests/many_types_source"

# Qt on an X server of its own, so that nothing but data-control goes through sway.
start_xvfb
qt_display=$DISPLAY
SWAY_XWAYLAND=disable start_sway
export DISPLAY=$qt_display
start_user_session_bus
start_watcher
# The source must outlast the burst its own device gets: at a real-time priority where allowed.
priority=()
if chrt -f 1 true 2>/dev/null; then
    priority=(chrt -f 1)
fi

# offer COUNT TEXT: a source takes the clipboard; returns once it has.
offer() {
    local log="$E2E_TMP/source.log"
    "${priority[@]}" "${E2E_AS_USER[@]}" "$MANY_TYPES_BIN" "$1" "$2" >"$log" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 60 grep -q '^ready' "$log" || fail "the source did not take the clipboard"
}

builds=("$STAMPLET_BIN")
[ -z "$other" ] || builds+=("$other")
declare -A read whole
for ((burst = 0; burst < bursts; burst++)); do
    for build in "${builds[@]}"; do
        offer 1 "a copy of some prose"
        STAMPLET_BIN=$build start_stamplet
        wait_for_item
        offer "$types" 1700000120
        if wait_for 3 label_is " 2023-11-14T22:15:20Z"; then
            read[$build]=$((${read[$build]:-0} + 1))
            grep -q 'lost the connection' "$E2E_TMP/stamplet.err" ||
                whole[$build]=$((${whole[$build]:-0} + 1))
        fi
        kill "$STAMPLET_PID"
        wait "$STAMPLET_PID" 2>/dev/null || true
    done
done
for build in "${builds[@]}"; do
    echo "$build: $types types: read within 3 s in ${read[$build]:-0} of $bursts bursts, ${whole[$build]:-0} of them on the first connection"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
