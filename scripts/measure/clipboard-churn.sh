#!/usr/bin/env bash
# Resident memory of the tray program on X11 while the clipboard changes over and over: after
# start, then after each of ROUNDS rounds of CHANGES copies (each a new xclip owning the
# clipboard, as fast as xclip starts, with a timestamp and a plain text in turns, so that the
# title and the tray icon change at every copy), and, where gdb is installed, after
# asking the C library to hand its free heap back to the system (malloc_trim). Memory that a
# round adds once and the next rounds do not add to, and that malloc_trim gives back, is the
# allocator keeping freed memory for reuse, not a leak.
# Usage: scripts/measure/clipboard-churn.sh [CHANGES] [ROUNDS] [path/to/stamplet]
#   (default: 10000 changes, 2 rounds, the bench preset's Release build; an xclip takes 10 to 50 ms
#   to start, so 10000 changes take a few minutes)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/measure/measure_lib.sh

changes=${1:-10000}
rounds=${2:-2}
binary=${3:-}
if [ -z "$binary" ]; then
    build_measured_program
    binary=$STAMPLET_BIN
fi

STAMPLET_BIN=$(realpath "$binary")
export STAMPLET_BIN
source tests/e2e/lib.sh

start_xvfb
start_tray
start_stamplet
wait_for_tray_icon

rss_kb() { awk '/^VmRSS/ {print $2}' /proc/"$STAMPLET_PID"/status; }
report() { echo "$1: resident $(($(rss_kb) / 1024)) MB ($(rss_kb) kB)"; }

# settled: the program has used no CPU time for half a second, so it has caught up.
cpu_ticks() { awk '{print $14 + $15}' /proc/"$STAMPLET_PID"/stat; }
settled() {
    local before
    before=$(cpu_ticks)
    sleep 0.5
    [ "$(cpu_ticks)" = "$before" ]
}

wait_for 30 settled || true
report "after start"
for ((round = 1; round <= rounds; round++)); do
    for ((i = 0; i < changes; i++)); do
        # Without -quiet xclip takes the clipboard and goes to the background; the next one
        # takes it from it, and it ends.
        if ((i % 2 == 0)); then
            printf '%s' "$((1700000000 + round * changes + i))"
        else
            printf 'not a timestamp %s' "$i"
        fi | xclip -i -selection clipboard
    done
    wait_for 60 settled || true
    report "after round $round of $changes copies"
done

if command -v gdb >/dev/null 2>&1; then
    gdb -p "$STAMPLET_PID" -batch -ex 'call (int) malloc_trim(0)' >/dev/null 2>&1 || true
    report "after malloc_trim(0)"
else
    echo "note: gdb is not installed; the malloc_trim step is left out"
fi
