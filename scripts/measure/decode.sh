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

awk -v n="$lines" 'BEGIN {
    for (i = 0; i < n; i++) {
        k = i % 10
        if (k == 0) printf "%d\n", 1700000000 + i
        else if (k == 1) printf "%d.%03d\n", 1600000000 + i, i % 1000
        else if (k == 2) printf "%d%03d\n", 1700000000 + i, i % 1000
        else if (k == 3) printf "%d%06d\n", 1500000000 + i, i % 1000000
        else if (k == 4) printf "%08x%016x\n", 1700000000 + i, i
        else if (k == 5) printf "01HF7YAT%02dABCDEFGHJKMNPQRS\n", i % 100
        else if (k == 6) printf "018bcfe5-%04x-7abc-8def-0123456789ab\n", i % 65536
        else if (k == 7) printf "17245511104562%05d\n", i % 100000
        else if (k == 8) printf "not a timestamp %d\n", i
        else printf "  %d\r\n", 1700000000 + i
    }
}' > "$work/input"

# Milliseconds of wall time for one run of a command, input from the file, output to a file.
time_one() {
    local start end
    start=$(date +%s%N)
    "$@" < "$work/input" > "$work/output" || true
    end=$(date +%s%N)
    echo $(( (end - start) / 1000 ))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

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
