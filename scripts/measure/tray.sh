#!/usr/bin/env bash
# Measures the tray program on a private Xvfb display with an XEmbed tray:
#   - resident memory after start,
#   - CPU time used over IDLE_SECONDS (default 60) idle seconds,
#   - the time from xclip writing a timestamp to the new title (read from the D-Bus label when
#     a StatusNotifierWatcher is available, see scripts/measure/title-latency.sh).
# Usage: scripts/measure/tray.sh [path/to/stamplet]   (default: the bench preset's Release build)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/measure/measure_lib.sh

binary=${1:-}
if [ -z "$binary" ]; then
    build_measured_program
    binary=$STAMPLET_BIN
fi
idle_seconds=${IDLE_SECONDS:-60}

STAMPLET_BIN=$(realpath "$binary")
export STAMPLET_BIN
source tests/e2e/lib.sh

start_xvfb
start_tray
start_stamplet
wait_for_tray_icon
wait_for 5 test -n "$(ls /proc/"$STAMPLET_PID"/status)"

rss_kb=$(awk '/VmRSS/ {print $2}' /proc/"$STAMPLET_PID"/status)
cpu_ticks() { awk '{print $14 + $15}' /proc/"$STAMPLET_PID"/stat; }
ticks_per_second=$(getconf CLK_TCK)

# Let start-up work (font caches, the first tray and D-Bus exchanges) finish before measuring
# the idle state.
sleep "${SETTLE_SECONDS:-5}"
before=$(cpu_ticks)
sleep "$idle_seconds"
after=$(cpu_ticks)

echo "resident memory after start: $((rss_kb / 1024)) MB ($rss_kb kB)"
echo "CPU time over $idle_seconds idle seconds: $(((after - before) * 1000 / ticks_per_second)) ms"
