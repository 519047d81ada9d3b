#!/usr/bin/env bash
# "Show times in" a zone: the label, its tooltip and the copied text are in the zone chosen in the
# settings file (and follow it when it changes), and they follow the system's zone when that is
# the one chosen: its zone file replaced as `timedatectl set-timezone` replaces it, or
# systemd-timedated announcing a new zone on the system bus. Read through the StatusNotifierItem.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sni_lib.sh"
require_tools gjs dbus-daemon xclip
zoneinfo=/usr/share/zoneinfo
for zone in Asia/Kolkata America/New_York Asia/Kathmandu America/Sao_Paulo; do
    [ -e "$zoneinfo/$zone" ] || skip "no $zone in $zoneinfo"
done

settings_file="$XDG_CONFIG_HOME/stamplet/stamplet.conf"
mkdir -p "$(dirname "$settings_file")"
# choose_zone VALUE: writes the "timeZone" setting by hand, as an editor would.
choose_zone() {
    printf '[General]\ntimeZone=%s\n' "$1" >"$settings_file.new"
    mv "$settings_file.new" "$settings_file"
}
tooltip_details() { item_property ToolTip | jq -r '.[3]'; }
label_shows_a_value() { [ -n "$(item_property XAyatanaLabel | jq -r .)" ]; }

start_xvfb
start_session_bus
start_watcher

# A zone chosen by name: the label in it with its abbreviation, the copy without.
choose_zone Asia/Kolkata
start_stamplet
wait_for_item
copy_text 1700000000
wait_for 20 label_is " 2023-11-15T03:43:20+05:30 IST" ||
    fail "the label is not in Asia/Kolkata: $(item_property XAyatanaLabel)"
grep -qx 'UTC: 2023-11-14T22:13:20Z' <<<"$(tooltip_details)" ||
    fail "the tooltip does not show UTC: $(tooltip_details)"
call_item Activate ii 0 0
wait_for 20 clipboard_is 2023-11-15T03:43:20+05:30 || fail "a click did not copy the time in the zone"
wait_for 20 label_is " 2023-11-15T03:43:20+05:30 IST" || fail "the label did not return after the copy"

# The setting changed while it runs: the value shown follows at once.
choose_zone America/New_York
wait_for 20 label_is " 2023-11-14T17:13:20-05:00 EST" ||
    fail "the label did not follow the setting: $(item_property XAyatanaLabel)"
# A damaged value reads as UTC.
choose_zone '../../etc/passwd'
wait_for 20 label_is " 2023-11-14T22:13:20Z" || fail "a damaged setting is not UTC: $(item_property XAyatanaLabel)"
kill "$STAMPLET_PID"
wait "$STAMPLET_PID" 2>/dev/null || true

# The system's zone, from a zone file that TZ names: replaced by a new link renamed over it, as
# timedated replaces /etc/localtime.
choose_zone local
zone_folder="$E2E_TMP/zone"
mkdir "$zone_folder"
ln -s "$zoneinfo/Asia/Kolkata" "$zone_folder/localtime"
TZ=":$zone_folder/localtime" start_stamplet
wait_for_item
copy_text 1700000000
wait_for 20 label_is " 2023-11-15T03:43:20+05:30 IST" ||
    fail "the label is not in the system's zone: $(item_property XAyatanaLabel)"
ln -s "$zoneinfo/America/New_York" "$zone_folder/localtime.new"
mv -T "$zone_folder/localtime.new" "$zone_folder/localtime"
wait_for 20 label_is " 2023-11-14T17:13:20-05:00 EST" ||
    fail "the label did not follow the replaced zone file: $(item_property XAyatanaLabel)"
# The next value too, with the offset of its own instant (summer time in New York).
copy_text 1688000000
wait_for 20 label_is " 2023-06-28T20:53:20-04:00 EDT" ||
    fail "the next value is not in the new zone: $(item_property XAyatanaLabel)"
kill "$STAMPLET_PID"
wait "$STAMPLET_PID" 2>/dev/null || true

# The system's zone from /etc/localtime (TZ unset), and systemd-timedated's word on a system bus
# of the test's own.
system_bus_address="$E2E_TMP/system-bus.address"
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$system_bus_address" \
    2>"$E2E_TMP/system-bus.log" &
E2E_PIDS+=($!)
wait_for 20 test -s "$system_bus_address" || fail "the test's system bus did not start"
DBUS_SYSTEM_BUS_ADDRESS=$(head -n1 "$system_bus_address")
export DBUS_SYSTEM_BUS_ADDRESS
mkfifo "$E2E_TMP/timedated.in"
gjs "$(dirname "$0")/fake_timedated.js" <"$E2E_TMP/timedated.in" >"$E2E_TMP/timedated.log" 2>&1 &
E2E_PIDS+=($!)
exec 7>"$E2E_TMP/timedated.in"
wait_for 20 grep -qx owned "$E2E_TMP/timedated.log" || fail "the stand-in timedated did not start: $(cat "$E2E_TMP/timedated.log")"

unset TZ
start_stamplet
wait_for_item
copy_text 1700000000
wait_for 20 label_shows_a_value || fail "no value shown"
echo Asia/Kathmandu >&7
wait_for 20 label_is " 2023-11-15T03:58:20+05:45" ||
    fail "the label did not follow timedated: $(item_property XAyatanaLabel)"
echo America/Sao_Paulo >&7
wait_for 20 label_is " 2023-11-14T19:13:20-03:00" ||
    fail "the label did not follow timedated again: $(item_property XAyatanaLabel)"
call_item Activate ii 0 0
wait_for 20 clipboard_is 2023-11-14T19:13:20-03:00 || fail "a click did not copy the time in the new zone"
exec 7>&-
kill "$STAMPLET_PID"
wait "$STAMPLET_PID" 2>/dev/null || true

# A TZ that names no zone: local times are UTC, and the program says so once.
TZ=Nowhere/City start_stamplet
wait_for_item
copy_text 1700000000
wait_for 20 label_is " 2023-11-14T22:13:20+00:00 UTC" ||
    fail "a TZ that names no zone is not UTC: $(item_property XAyatanaLabel)"
[ "$(cat "$E2E_TMP/stamplet.err")" = "stamplet: TZ='Nowhere/City' names no time zone; local times are in UTC" ] ||
    fail "expected one line about TZ, got: $(cat "$E2E_TMP/stamplet.err")"

# Clipboard contents never reach the program's own output.
! grep -q '1700000000\|2023-11-1\|1688000000' "$E2E_TMP/stamplet.out" "$E2E_TMP/stamplet.err" ||
    fail "the program printed clipboard contents"
echo "PASS"
