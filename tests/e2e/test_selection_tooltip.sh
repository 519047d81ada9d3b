#!/usr/bin/env bash
# The selection tooltip on a real X server: a timestamp selected with the mouse in xterm shows
# its ISO text in a pill next to the pointer; clicks pass through the pill and hide it; old,
# short or switched-off selections show nothing; the same window serves every show.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tooltip_lib.sh"
require_tools xev

start_xvfb 1280x800x24

# A window that reports the clicks it receives, lying where the tooltip will appear: above the
# first row of the xterm below it.
xev -geometry 700x95+200+200 -event button >"$E2E_TMP/xev.log" 2>&1 &
E2E_PIDS+=($!)
wait_for 20 xdotool search --onlyvisible --name '^Event Tester$' || fail "xev did not appear"

start_term 300 300
start_stamplet
wait_for_first_tooltip || fail "no tooltip after selecting the timestamp"

# The tooltip reads the ISO text (its window carries the text as its name) and sits 14 pixels
# right of the pointer with its bottom edge 16 pixels above it.
[ "$(xprop -id "$TOOLTIP_WIN" WM_NAME)" = "WM_NAME(STRING) = \"$TOOLTIP_TEXT\"" ] ||
    fail "tooltip text: $(xprop -id "$TOOLTIP_WIN" WM_NAME)"
eval "$(xdotool getmouselocation --shell)"
read -r tip_x tip_y tip_w tip_h < <(tooltip_geometry)
[ "$tip_x" -eq $((X + 14)) ] || fail "tooltip x $tip_x for pointer x $X"
[ $((tip_y + tip_h)) -eq $((Y - 15)) ] || fail "tooltip bottom $((tip_y + tip_h)) for pointer y $Y"
((tip_w > 20 && tip_h > 8)) || fail "tooltip size ${tip_w}x${tip_h}"
xprop -id "$TOOLTIP_WIN" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP ||
    fail "not a tooltip window"

# Clicks on the tooltip reach the window beneath. A right click leaves the tooltip alone...
tip_centre_x=$((tip_x + tip_w / 2))
tip_centre_y=$((tip_y + tip_h / 2))
click_at "$tip_centre_x" "$tip_centre_y" 3
wait_for 20 grep -q 'button 3,' "$E2E_TMP/xev.log" || fail "the right click did not reach xev"
tooltip_is_visible || fail "a right click hid the tooltip"
# ...and a left click hides it, and reaches the window beneath too.
click_at "$tip_centre_x" "$tip_centre_y" 1
wait_for 20 grep -q 'button 1,' "$E2E_TMP/xev.log" || fail "the left click did not reach xev"
wait_for 20 tooltip_is_hidden || fail "a left click did not hide the tooltip"

# A plain click in the terminal, with no new selection, shows nothing.
click_at "$((TERM_LEFT + 5 * CELL_W + 2))" "$((TERM_TOP + CELL_H / 2))"
if wait_for 1 tooltip_is_visible; then fail "a plain click brought the old selection back"; fi

# Nine digits are too short to be a timestamp.
drag_cells 3 11
wait_for 20 primary_is 170000012 || fail "the nine-digit drag did not select"
if wait_for 1 tooltip_is_visible; then fail "a nine-digit selection showed a tooltip"; fi

# Switched off in the settings file: nothing shows, and switching it on again needs no restart.
mkdir -p "$XDG_CONFIG_HOME/stamplet"
printf '[General]\ntooltipEnabled=false\n' >"$XDG_CONFIG_HOME/stamplet/stamplet.conf"
drag_timestamp
wait_for 20 primary_is 1700000123 || fail "the drag did not select"
if wait_for 1 tooltip_is_visible; then fail "the switched-off tooltip showed"; fi
printf '[General]\ntooltipEnabled=true\n' >"$XDG_CONFIG_HOME/stamplet/stamplet.conf"
click_elsewhere
drag_timestamp
wait_for 20 tooltip_is_visible || fail "no tooltip after switching it on again"

# Twenty drags, twenty tooltips, one window.
for i in $(seq 1 20); do
    click_elsewhere
    wait_for 20 tooltip_is_hidden || fail "drag $i: the click did not hide the tooltip"
    drag_timestamp
    wait_for 20 tooltip_is_visible || fail "drag $i: no tooltip"
done
[ "$(xdotool search --name "^${TOOLTIP_TEXT}\$" | wc -l)" -eq 1 ] || fail "more than one window"

kill "$STAMPLET_PID"
status=0
wait "$STAMPLET_PID" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$E2E_TMP/stamplet.err")"
echo "PASS"
