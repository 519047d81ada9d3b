#!/usr/bin/env bash
# `stamplet decode --format=json`: every line is JSON that jq reads, and its milliseconds give
# back the instant of its UTC text; local times follow TZ.
source "$(dirname "$0")/lib.sh"

command -v jq >/dev/null || { echo "SKIP: jq is not installed"; exit 77; }

out="$E2E_TMP/out"
printf '%s\n' 1700000000 1700000000.5 1700000000123 1700000000123456 \
    6553f1000000000000000000 01HF7YAT00ABCDEFGHJKMNPQRS 018bcfe5-6800-7abc-8def-0123456789ab \
    04c29687-833b-11ee-8def-0123456789ab 1700000000000000000 175928847299117063 \
    'not "a" timestamp' $'\xff\xfe bytes' >"$E2E_TMP/input"
status=0
TZ=Asia/Kolkata "$STAMPLET_BIN" decode --format=json <"$E2E_TMP/input" >"$out" || status=$?
[ "$status" -eq 1 ] || fail "decode --format=json exited with $status, not 1"
[ "$(wc -l <"$out")" -eq 12 ] || fail "decode --format=json gave $(wc -l <"$out") lines, not 12"
jq -e . "$out" >/dev/null || fail "the output is not JSON lines"

# The milliseconds give back the UTC text, for the main reading and every other reading.
mismatches=$(jq -r '
    def iso: (./1000 | floor | todate | sub("Z$"; "")) + "." +
             ((. % 1000) + 1000 | tostring | .[1:]) + "Z";
    select(.recognised) | (., .otherReadings[]) |
    select((.epochMilliseconds | iso) != (.utc | if test("\\.") then . else sub("Z$"; ".000Z") end)) |
    .utc' "$out")
[ -z "$mismatches" ] || fail "milliseconds do not give back: $mismatches"

# Kinds, local time with its offset and zone name, and the two ambiguous readings.
jq -e -s '
    .[0].kind == "unix-seconds" and .[0].local == "2023-11-15T03:43:20+05:30" and
    .[0].zone == "IST" and .[5].kind == "ulid" and .[6].kind == "uuid-v7" and
    .[8].kind == "snowflake-twitter" and .[8].otherReadings[0].kind == "unix-nanoseconds" and
    .[8].otherReadings[0].utc == "2023-11-14T22:13:20.000Z" and
    .[9].otherReadings == [{"kind": "snowflake-discord", "utc": "2016-04-30T11:18:25.796Z",
                            "epochMilliseconds": 1462015105796}] and
    .[10] == {"input": "not \"a\" timestamp", "recognised": false} and
    .[11].recognised == false' "$out" >/dev/null ||
    fail "unexpected JSON: $(cat "$out")"

echo "PASS"
