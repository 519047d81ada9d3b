#!/usr/bin/env bash
# With a StatusNotifierWatcher on the session bus, Stamplet shows its title as the item's text
# label and tooltip, copies on Activate and SecondaryActivate, publishes its menu over
# com.canonical.dbusmenu, registers again when the watcher restarts, and quits from the menu.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sni_lib.sh"

start_xvfb
start_session_bus
start_watcher
# A zone half an hour off the hour, as a POSIX rule, so no zone database is needed.
TZ=IST-5:30 start_stamplet
wait_for_item

# The item describes itself the way panels expect.
[ "$(item_property Category | jq -r .)" = ApplicationStatus ] || fail "wrong Category"
[ "$(item_property Title | jq -r .)" = Stamplet ] || fail "wrong Title"
[ "$(item_property IconName | jq -r .)" = stamplet-symbolic ] || fail "wrong IconName"
[ "$(item_property ItemIsMenu)" = false ] || fail "ItemIsMenu should be false"
[ "$(item_property Menu | jq -r .)" = /MenuBar ] || fail "wrong Menu path"
sizes=$(item_property IconPixmap | jq -c '[.[] | [.[0], .[1], (.[2] | length)]]')
[ "$sizes" = "[[16,16,1024],[22,22,1936],[24,24,2304],[32,32,4096],[48,48,9216]]" ] ||
    fail "IconPixmap sizes are $sizes"
label_is "" || fail "the label is not empty before anything was copied"

copy_text 1700000000
wait_for 20 label_is " 2023-11-14T22:13:20Z" || fail "the label does not show the copied value"
tooltip_title_is "2023-11-14T22:13:20Z" || fail "the tooltip does not show the copied value"
# Below it, the details: the kind, the local time in the program's zone and how long ago.
details=$(item_property ToolTip | jq -r '.[3]')
[ "$(sed -n 1,2p <<<"$details")" = "Kind: Unix seconds
Local: 2023-11-15T03:43:20+05:30 (IST)" ] || fail "the tooltip's details are: $details"
grep -Eq '^When: [0-9]+ years? ago$' <<<"$details" || fail "the tooltip says no distance: $details"

# Activate (the left click) copies; the label and the tooltip confirm for about one second. What
# the item announced is read from the bus afterwards: polling its properties, one busctl run each,
# can miss the whole second on a loaded machine.
start_bus_log
activated_at=$(now_ms)
call_item Activate ii 0 0
wait_for 20 clipboard_is 2023-11-14T22:13:20Z || fail "Activate did not copy 2023-11-14T22:13:20Z"
wait_for 20 copy_confirmed "$activated_at" " 2023-11-14T22:13:20Z" ||
    fail "no confirmation, then the value, in the label and tooltip; announced: $(announced_labels "$activated_at")"
read -r flash_start flash_end < <(copy_confirmed "$activated_at" " 2023-11-14T22:13:20Z") ||
    fail "the confirmation was announced, then not found again"
flash_ms=$((flash_end - flash_start))
((flash_ms >= 900 && flash_ms <= 4000)) || fail "the confirmation lasted ${flash_ms} ms, not about 1 s"
echo "the confirmation lasted ${flash_ms} ms"
label_is " 2023-11-14T22:13:20Z" || fail "the label did not return to the value"
tooltip_title_is "2023-11-14T22:13:20Z" || fail "the tooltip did not return to the value"

# The middle click (SecondaryActivate) copies as well.
copy_text 1700000060
wait_for 20 label_is " 2023-11-14T22:14:20Z" || fail "the label did not take the new value"
call_item SecondaryActivate ii 0 0
wait_for 20 clipboard_is 2023-11-14T22:14:20Z || fail "SecondaryActivate did not copy"

# The menu: the value's forms and the current time, then the four commands, with the check mark
# read afresh when the panel opens it.
expected_menu="1|standard|Copy as|-|-
2|standard|Copy current time|-|-
3|separator|-|-|-
4|standard|Launch at login|checkmark|0
5|separator|-|-|-
6|standard|Settings…|-|-
7|standard|About Stamplet|-|-
8|separator|-|-|-
9|standard|Quit Stamplet|-|-"
call_menu AboutToShow i 0 >/dev/null || fail "AboutToShow failed"
[ "$(menu_summary)" = "$expected_menu" ] || fail "unexpected menu: $(menu_summary)"

# "Copy as" ▸ each form, shown as the text it copies; the zone's is the program's zone.
expected_copy_as="1001|standard|2023-11-14T22:14:20Z|-|-
1002|standard|2023-11-15T03:44:20+05:30|-|-
1003|standard|1700000060|-|-
1004|standard|1700000060000|-|-
1005|standard|Tue, 14 Nov 2023 22:14:20 GMT|-|-"
[ "$(submenu_summary 1)" = "$expected_copy_as" ] || fail "unexpected Copy as: $(submenu_summary 1)"
call_menu Event isvu 1004 clicked i 0 0 >/dev/null || fail "Event on a Copy as entry failed"
wait_for 20 clipboard_is 1700000060000 || fail "Copy as did not copy the milliseconds"
# The program's own copy is not taken for a new value.
wait_for 20 label_is " 2023-11-14T22:14:20Z" || fail "the copy replaced the value: $(item_property XAyatanaLabel)"

# "Copy current time" ▸ "Unix seconds": a number within a second of now.
[ "$(submenu_summary 2 | cut -d'|' -f1,3 | tr '\n' ' ')" = "2001|Unix seconds 2002|Unix milliseconds 2003|ISO-8601 UTC " ] ||
    fail "unexpected Copy current time: $(submenu_summary 2)"
before=$(date +%s)
call_menu Event isvu 2001 clicked i 0 0 >/dev/null || fail "Event on Copy current time failed"
copied_now() {
    local text
    text=$(xclip -selection clipboard -o 2>/dev/null) || return 1
    [[ "$text" =~ ^[0-9]{10}$ ]] && ((text >= before && text <= $(date +%s)))
}
wait_for 20 copied_now || fail "Copy current time put no number within a second of now on the clipboard"

# The toggle announces its new check mark at once (ItemsPropertiesUpdated), so a panel that keeps
# the menu it drew shows it without opening the menu again.
dbus-monitor --session "type='signal',interface='$MENU_INTERFACE',member='ItemsPropertiesUpdated'" \
    >"$E2E_TMP/menu-signals.log" 2>&1 &
E2E_PIDS+=($!)
wait_for 20 grep -q NameAcquired "$E2E_TMP/menu-signals.log" || fail "dbus-monitor did not start"
call_menu Event isvu 4 clicked i 0 0 >/dev/null || fail "Event on Launch at login failed"
autostart_file="$XDG_CONFIG_HOME/autostart/stamplet.desktop"
wait_for 20 test -e "$autostart_file" || fail "Launch at login wrote no autostart entry"
toggle_announced() { grep -A3 '"toggle-state"' "$E2E_TMP/menu-signals.log" | grep -q 'int32 1'; }
wait_for 20 toggle_announced || fail "the check mark's change was not announced"
[ "$(menu_summary | sed -n 4p)" = "4|standard|Launch at login|checkmark|1" ] ||
    fail "the check mark is not set after enabling launch at login"
# Bad ids get an error, not a crash.
! call_menu GetProperty is 99 label >/dev/null 2>&1 || fail "GetProperty accepted an unknown id"
! call_menu Event isvu 99 clicked i 0 0 >/dev/null 2>&1 || fail "Event accepted an unknown id"

# A panel that draws no menu of its own asks for ours with ContextMenu.
call_item ContextMenu ii 200 200
wait_for 20 menu_is_open || fail "ContextMenu showed no menu"
xdotool key Escape
wait_for 10 menu_is_closed || fail "the menu did not close"

# A restarted watcher knows no items: Stamplet registers again, with the same state.
stop_watcher
start_watcher
wait_for_item
# The copy confirmation of the middle click above may still be showing; it ends within a second.
wait_for 20 label_is " 2023-11-14T22:14:20Z" || fail "the label was lost across the watcher restart: $(item_property XAyatanaLabel)"

# "Quit Stamplet" from the panel's menu ends the program normally.
call_menu Event isvu 9 clicked i 0 0 >/dev/null || fail "Event on Quit Stamplet failed"
wait_for 20 process_is_gone "$STAMPLET_PID" || fail "Quit Stamplet did not end the program"
wait_status "$STAMPLET_PID"
status=$EXIT_STATUS
[ "$status" = 0 ] || fail "Quit Stamplet exited with status $status"
echo "PASS"
