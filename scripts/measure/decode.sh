#!/usr/bin/env bash
# Times `stamplet decode` on a million mixed lines from standard input (every recognised format,
# with surrounding whitespace, and lines that are no timestamp) against `cat` of the same file,
# in turns within one run, and prints the medians and their ratio.
# Usage: scripts/measure/decode.sh [path/to/stamplet] [line count] [runs]
#   (default program: STAMPLET_BIN, else the bench preset's Release build, built first)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/measure/measure_lib.sh

bin=${1:-${STAMPLET_BIN:-}}
if [ -z "$bin" ]; then
    build_measured_program
    bin=$STAMPLET_BIN
fi
lines=${2:-1000000}
runs=${3:-7}
[ -x "$bin" ] || { echo "decode.sh: no stamplet binary at $bin" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

write_decode_input "$work/input" "$lines"

time_one() { time_command_us "$work/input" "$work/output" "$@"; }
median() { median_of; }

# One untimed run of each first, so both read the input from the page cache.
cat < "$work/input" > /dev/null
status=0
"$bin" decode < "$work/input" > "$work/output" || status=$?
out_lines=$(wc -l < "$work/output")
recognised=$(grep -c . "$work/output" || true)
[ "$out_lines" -eq "$lines" ] || { echo "decode.sh: wrong number of output lines" >&2; exit 1; }

: > "$work/decode-us"
: > "$work/cat-us"
for _ in $(seq "$runs"); do
    time_one "$bin" decode >> "$work/decode-us"
    time_one cat >> "$work/cat-us"
done
decode_us=$(median < "$work/decode-us")
cat_us=$(median < "$work/cat-us")
echo "decode: $lines lines ($(wc -c < "$work/input") bytes), $recognised recognised, exit status $status"
awk -v d="$decode_us" -v c="$cat_us" -v n="$runs" 'BEGIN {
    printf "median of %d runs: decode %.1f ms, cat %.1f ms, decode/cat %.1fx\n", n, d / 1000, c / 1000, d / c
}'
