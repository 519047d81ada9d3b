#!/usr/bin/env bash
# Times `stamplet decode --zone=ZONE` on a million mixed lines (the input of decode.sh) against
# `stamplet decode` of the same file, in turns within one run, and prints the medians and their
# ratio. Fails when decode in the zone takes more than twice as long as decode in UTC.
# Usage: scripts/measure/decode-zone.sh [path/to/stamplet] [zone] [line count] [runs]
#   (default program: STAMPLET_BIN, else the bench preset's Release build, built first;
#    default zone: Europe/Berlin, whose offset changes twice a year)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/measure/measure_lib.sh

bin=${1:-${STAMPLET_BIN:-}}
if [ -z "$bin" ]; then
    build_measured_program
    bin=$STAMPLET_BIN
fi
zone=${2:-Europe/Berlin}
lines=${3:-1000000}
runs=${4:-7}
[ -x "$bin" ] || { echo "decode-zone.sh: no stamplet binary at $bin" >&2; exit 2; }
"$bin" decode --zone="$zone" 1700000000 > /dev/null ||
    { echo "decode-zone.sh: no time zone $zone" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
write_decode_input "$work/input" "$lines"

# One untimed run of each first, so both read the input from the page cache; the outputs must
# have a line for each input line.
"$bin" decode < "$work/input" > "$work/utc" || true
"$bin" decode --zone="$zone" < "$work/input" > "$work/zoned" || true
[ "$(wc -l < "$work/zoned")" -eq "$lines" ] ||
    { echo "decode-zone.sh: wrong number of output lines" >&2; exit 1; }
[ "$(grep -c . "$work/zoned" || true)" -eq "$(grep -c . "$work/utc" || true)" ] ||
    { echo "decode-zone.sh: not the same lines recognised" >&2; exit 1; }

: > "$work/decode-us"
: > "$work/zone-us"
for _ in $(seq "$runs"); do
    time_command_us "$work/input" "$work/output" "$bin" decode >> "$work/decode-us"
    time_command_us "$work/input" "$work/output" "$bin" decode --zone="$zone" >> "$work/zone-us"
done
decode_us=$(median_of < "$work/decode-us")
zone_us=$(median_of < "$work/zone-us")
echo "decode: $lines lines ($(wc -c < "$work/input") bytes), $(grep -c . "$work/zoned" || true) recognised"
echo "decode, us per run: $(sort -n "$work/decode-us" | tr '\n' ' ')"
echo "decode --zone=$zone, us per run: $(sort -n "$work/zone-us" | tr '\n' ' ')"
awk -v d="$decode_us" -v z="$zone_us" -v n="$runs" -v zone="$zone" 'BEGIN {
    printf "median of %d runs: decode %.1f ms, decode --zone=%s %.1f ms, %.2fx (target: at most 2x)\n",
        n, d / 1000, zone, z / 1000, z / d
    exit !(z <= 2 * d)
}'
