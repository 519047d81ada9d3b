# Helpers for the selection tooltip tests: an xterm showing a timestamp, drags that select by
# character cell, and lookups of the tooltip window. Source after lib.sh.

TERM_COLUMNS=40
TERM_ROWS=4
TERM_TEXT='ts 1700000123 end'
TOOLTIP_TEXT='2023-11-14T22:15:23Z'
require_tools xterm

# start_term X Y: an xterm at (X, Y) in a fixed-pitch font, no inner border, showing TERM_TEXT
# on its first row. Sets TERM_WIN, TERM_LEFT, TERM_TOP, CELL_W and CELL_H.
start_term() {
    # A multi-click time of 1 ms: drags that follow each other quickly must not turn into
    # double and triple clicks, which select words and lines.
    xterm -name stampletterm -fa 'DejaVu Sans Mono' -fs 12 -b 0 +sb -xrm '*multiClickTime: 1' \
        -geometry "${TERM_COLUMNS}x${TERM_ROWS}+$1+$2" \
        -e sh -c "printf '%s' '$TERM_TEXT'; exec sleep 600" >"$E2E_TMP/xterm.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 20 term_is_viewable || fail "xterm did not appear"
    TERM_WIN=$(xdotool search --classname stampletterm | head -n1)
    local info
    info=$(xwininfo -id "$TERM_WIN")
    TERM_LEFT=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    TERM_TOP=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    CELL_W=$(($(awk '/Width:/ {print $2}' <<<"$info") / TERM_COLUMNS))
    CELL_H=$(($(awk '/Height:/ {print $2}' <<<"$info") / TERM_ROWS))
}

term_is_viewable() {
    local win
    win=$(xdotool search --onlyvisible --classname stampletterm | head -n1)
    [ -n "$win" ]
}

# drag_cells FIRST LAST: selects columns FIRST to LAST of the first row with a left-button
# drag. xterm ends a selection before the cell under the pointer, so the release is on the
# cell after LAST.
drag_cells() {
    local y=$((TERM_TOP + CELL_H / 2))
    local x1=$((TERM_LEFT + $1 * CELL_W + 1))
    local x2=$((TERM_LEFT + ($2 + 1) * CELL_W + CELL_W / 2))
    xdotool mousemove "$x1" "$y" mousedown 1 \
        mousemove $(((x1 + x2) / 2)) "$y" mousemove "$x2" "$y" mouseup 1
}

# The column range of the ten digits in TERM_TEXT.
drag_timestamp() { drag_cells 3 12; }

primary_is() {
    [ "$(timeout 5 xclip -o -selection primary 2>/dev/null)" = "$1" ]
}

# The tooltip's window, once it has been shown with TOOLTIP_TEXT.
tooltip_window() {
    xdotool search --name "^${TOOLTIP_TEXT}\$" 2>/dev/null | head -n1
}

tooltip_is_visible() {
    [ -n "${TOOLTIP_WIN:-}" ] || TOOLTIP_WIN=$(tooltip_window)
    [ -n "$TOOLTIP_WIN" ] && xwininfo -id "$TOOLTIP_WIN" 2>/dev/null | grep -q 'Map State: IsViewable'
}

tooltip_is_hidden() {
    [ -n "${TOOLTIP_WIN:-}" ] || TOOLTIP_WIN=$(tooltip_window)
    [ -z "$TOOLTIP_WIN" ] || xwininfo -id "$TOOLTIP_WIN" 2>/dev/null | grep -q 'Map State: IsUnMapped'
}

# tooltip_geometry: prints "X Y WIDTH HEIGHT" of the tooltip window.
tooltip_geometry() {
    local info
    info=$(xwininfo -id "$TOOLTIP_WIN")
    echo "$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")" \
        "$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")" \
        "$(awk '/Width:/ {print $2}' <<<"$info")" \
        "$(awk '/Height:/ {print $2}' <<<"$info")"
}

# click_at X Y [BUTTON]
click_at() {
    xdotool mousemove "$1" "$2" click "${3:-1}"
}

# click_elsewhere: a left click on the bare desktop, far from the terminal, so that xterm does
# not take the next press for the second half of a double click.
click_elsewhere() {
    click_at 1000 700
}

# wait_for_first_tooltip: drags until the program, which may still be starting, shows the
# tooltip; each drag gets two seconds.
wait_for_first_tooltip() {
    local deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)); do
        click_elsewhere
        drag_timestamp
        wait_for 2 tooltip_is_visible && return 0
    done
    return 1
}

# primary_text: what PRIMARY holds now, for failure messages of these tests (test data only).
primary_text() {
    timeout 5 xclip -o -selection primary 2>/dev/null || true
}

process_gone() {
    ! kill -0 "$1" 2>/dev/null
}
