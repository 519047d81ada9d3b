#!/usr/bin/env bash
# Times `stamplet decode` on a million mixed lines from standard input (every recognised format,
# with surrounding whitespace, and lines that are no timestamp).
# Usage: scripts/bench-decode.sh [path/to/stamplet] [line count]
# Build a Release binary first, e.g.
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel --target stamplet
set -euo pipefail
cd "$(dirname "$0")/.."

bin=${1:-${STAMPLET_BIN:-build-rel/src/app/stamplet}}
lines=${2:-1000000}
[ -x "$bin" ] || { echo "bench-decode: no stamplet binary at $bin" >&2; exit 2; }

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

start=$(date +%s%N)
status=0
"$bin" decode < "$work/input" > "$work/output" || status=$?
end=$(date +%s%N)

out_lines=$(wc -l < "$work/output")
recognised=$(grep -c . "$work/output" || true)
elapsed_ms=$(( (end - start) / 1000000 ))
echo "decode: $lines lines ($(wc -c < "$work/input") bytes) in ${elapsed_ms} ms;" \
     "$out_lines output lines, $recognised recognised, exit status $status"
[ "$out_lines" -eq "$lines" ] || { echo "bench-decode: wrong number of output lines" >&2; exit 1; }
