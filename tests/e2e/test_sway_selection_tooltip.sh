#!/usr/bin/env bash
# The selection tooltip in a sway session (wlroots: data-control and layer-shell), over foot, a
# native Wayland client whose clicks no other client sees: a selection of a timestamp shows the
# pill next to the pointer once it settles, a selection of prose shows nothing, and the pill goes
# by itself within four seconds and at the next selection change. On a second output the pill
# shows next to the pointer there. Without Xwayland, which shows the pill, the program says in
# one line that the tooltip is off. The pointer is a virtual one, since headless sway has none.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sway_lib.sh"

sway_require foot wl-copy wl-paste xdotool xwininfo
sway_require_virtual_pointer

SWAY_OUTPUTS=2 start_sway
start_virtual_pointer
sway_cmd focus output HEADLESS-1
start_foot_showing '1700000000 prose'
start_stamplet

pill_position() {
    "${E2E_AS_USER[@]}" xwininfo -id "$(sway_pill_window)" |
        awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'
}

# Drag-selects the timestamp until the pill shows: the first tries may come before Stamplet
# follows the selection.
select_timestamp() {
    drag_first_word
    wait_for 3 sway_pill_is_visible
}
wait_for 30 select_timestamp ||
    fail "no pill after drags over the timestamp; PRIMARY: $(wayland_primary_is 1700000000 &&
        echo the timestamp || echo something else); $(tail -n 3 "$E2E_TMP/stamplet.err")"
shown_at=$(now_ms)
read -r pill_x pill_y < <(pill_position)
# 14 pixels right of the pointer, which the drag left at (95, 8); below it, since there is no
# room above the first row.
[ "$pill_x" -eq $((95 + 14)) ] || fail "pill at x $pill_x for the pointer at x 95"
((pill_y > 8 && pill_y < 8 + 60)) || fail "pill at y $pill_y for the pointer at y 8"

# Nothing else hides it: it goes by itself after four seconds.
wait_for 10 sway_pill_is_hidden || fail "the pill did not go by itself"
shown_for=$(($(now_ms) - shown_at))
((shown_for > 3000 && shown_for < 6000)) || fail "the pill stayed up for $shown_for ms, not about 4 s"

# The layer-shell surfaces that found the pointer are gone: a double-click reaches foot and
# selects the word, and prose shows nothing.
pointer_click 130 8 2
wait_for 10 wayland_primary_is prose || fail "the double-click on the word did not reach foot"
if wait_for 1 sway_pill_is_visible; then fail "prose showed a pill"; fi

# A double-click on the timestamp shows it too; the next change of the selection, here by
# another client, hides the pill at once.
pointer_click 30 8 2
wait_for 20 sway_pill_is_visible || fail "no pill after a double-click on the timestamp"
shown_at=$(now_ms)
read -r pill_x pill_y < <(pill_position)
[ "$pill_x" -eq $((30 + 14)) ] || fail "pill at x $pill_x for the pointer at x 30"
wl_copy_primary 'other words'
wait_for 20 sway_pill_is_hidden || fail "a new selection did not hide the pill"
(($(now_ms) - shown_at < 3000)) || fail "the pill went only with the timeout"

# On the second output, right of the first: a selection made by any client (here without a
# click) shows the pill next to the pointer there.
pointer_do move $((1280 + 300)) 400
wl_copy_primary 1700000000
wait_for 20 sway_pill_is_visible || fail "no pill for a selection with the pointer on the second output"
read -r pill_x pill_y < <(pill_position)
[ "$pill_x" -eq $((1280 + 300 + 14)) ] || fail "pill at x $pill_x for the pointer at x $((1280 + 300))"
((pill_y > 400 - 60 && pill_y < 400 + 60)) || fail "pill at y $pill_y for the pointer at y 400"

# Selection contents never reach the program's own output.
! grep -q '1700000000\|2023-11-14\|prose\|other words' "$E2E_TMP/stamplet.out" \
    "$E2E_TMP/stamplet.err" || fail "the program printed selection contents"

if [ -e "$(qtpaths6 --plugin-dir 2>/dev/null || echo /nonexistent)/platforms/libqwayland-generic.so" ]; then
    kill "$STAMPLET_PID" "$SWAY_PID"
    wait "$STAMPLET_PID" "$SWAY_PID" 2>/dev/null || true
    SWAY_XWAYLAND=disable start_sway
    QT_QPA_PLATFORM='' start_stamplet
    wait_for 20 grep -q 'selection tooltip' "$E2E_TMP/stamplet.err" ||
        fail "without Xwayland, no line about the tooltip: $(tail -n 3 "$E2E_TMP/stamplet.err")"
    [ "$(grep -c 'selection tooltip' "$E2E_TMP/stamplet.err")" -eq 1 ] ||
        fail "more than one line about the tooltip: $(cat "$E2E_TMP/stamplet.err")"
fi
echo "PASS"
