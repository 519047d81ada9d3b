#!/usr/bin/env bash
# Stamplet in a real KDE Plasma 5 session (a headless KWin with Xwayland, Plasma's shell with its
# default panel, Konsole), used as a person would, with KWin's fake pointer and keys. One session
# for all the cases, since the desktop takes a while to start:
# the item shows in Plasma's tray; a copy in Konsole (Ctrl+Shift+C) reaches the item's tooltip;
# the icon stands out on the panel (contrast measured in a screenshot); a double-click on a
# timestamp in Konsole shows the pill next to the pointer; a left click on the icon copies the ISO
# text where Wayland apps paste it; an X11 copy made while Konsole has the focus, which KWin does
# not pass to Wayland, still shows; a right click opens the menu and "Settings…" opens the
# window; the item comes back when the tray restarts.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sni_lib.sh"
source "$(dirname "$0")/sway_lib.sh"
source "$(dirname "$0")/kde_lib.sh"

kde_require konsole wl-paste xclip
SECONDS=0
started_at() { echo "after ${SECONDS}s: $*"; }

start_kde
started_at "KDE Plasma is up"
start_konsole_showing 1700000000
XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland start_stamplet
wait_for 30 stamplet_item_is_registered || fail "Stamplet's item did not register with Plasma's watcher"
started_at "the item registered"

# A double-click on a timestamp in Konsole selects it: the pill shows next to the pointer.
pointer_x=30
pointer_y=250
# Konsole may still be starting on a busy machine, or stretch the two clicks apart: the
# double-click is made again then, as a person would.
pill_after_double_click() {
    click_at "$pointer_x" "$pointer_y" "" 2 || fail "the fake pointer did not click"
    wait_for 3 sway_pill_is_visible
}
wait_for 60 pill_after_double_click || fail "a double-click on a timestamp in Konsole showed no pill"
eval "$("${E2E_AS_USER[@]}" xdotool getwindowgeometry --shell "$(sway_pill_window)")"
((X > pointer_x - 40 && X < pointer_x + 60 && Y > pointer_y - 80 && Y < pointer_y + 60)) ||
    fail "the pill is at $X,$Y, not next to the pointer at $pointer_x,$pointer_y"
started_at "the pill showed"

# Ctrl+Shift+C copies the selection in Konsole; the item's tooltip shows the value. Now and then
# (about one run in ten on a busy machine) Konsole takes no copy from the first keys, and both
# clipboards stay empty: the keys are pressed again then, as a person would. Once Konsole has
# copied, the item must show the value: that is never retried.
konsole_copy_reaches_item() {
    input_do keys 29 42 46 || fail "the fake keys were not sent"
    wait_for 10 tooltip_title_is 2023-11-14T22:13:20Z && return 0
    wayland_clipboard_is 1700000000 || clipboard_is 1700000000 || return 1
    wait_for 10 tooltip_title_is 2023-11-14T22:13:20Z ||
        fail "Konsole copied the value, but the item's tooltip does not show it"
}
wait_for 45 konsole_copy_reaches_item || fail "Ctrl+Shift+C in Konsole copied nothing in 45 s"
started_at "the Konsole copy showed"

# The icon in the panel: found where the clock with a dot turns into the plain clock when a copy
# of prose clears the value, and readable on the panel either way. The panel loads its parts one
# after the other: it has settled once three pictures in a row are the same.
for _ in 1 2; do
    wait_for 60 panel_is_settled "$E2E_TMP/panel-ready.png" || fail "Plasma's panel did not settle"
done
wl_copy "a copy of some prose"
wait_for 20 tooltip_title_is "" || fail "a copy of prose did not clear the tooltip"
# find_icon: ICON is where the icon is in the panel's strip and its contrast, found where the
# screen changed between the picture with the value and one without. Plasma cross-fades an icon
# that changes, so the picture without the value counts only once it has settled: mid-fade the
# icon is half drawn and reads as too faint.
find_icon() {
    panel_is_settled "$E2E_TMP/panel-idle.png" &&
        ICON=$("$PANEL_ICON_FINDER_BIN" "$E2E_TMP/panel-ready.png" "$E2E_TMP/panel-idle.png")
}
wait_for 20 find_icon || fail "Plasma's panel shows no icon that changes with the value"
read -r icon_x icon_y icon_w icon_h idle_contrast <<<"$ICON"
ready_contrast=$("$PANEL_ICON_FINDER_BIN" --at $((icon_x - 2)) $((icon_y - 2)) $((icon_w + 4)) \
    $((icon_h + 4)) "$E2E_TMP/panel-ready.png")
echo "the icon: ${icon_w}x${icon_h} at $icon_x,$icon_y of the panel's strip, contrast $idle_contrast:1, with the dot $ready_contrast:1"
for contrast in "$idle_contrast" "$ready_contrast"; do
    awk -v c="$contrast" 'BEGIN { exit !(c >= 4.5) }' ||
        fail "the icon's contrast on Plasma's panel is $contrast:1, below 4.5:1"
done
wl_copy 1700000000
wait_for 20 tooltip_title_is 2023-11-14T22:13:20Z || fail "a wl-copy did not reach the tooltip"
icon_center_x=$((icon_x + icon_w / 2))
icon_center_y=$((KDE_PANEL_TOP + icon_y + icon_h / 2))

# A left click on the icon copies the ISO text, which a Wayland app then pastes...
click_at "$icon_center_x" "$icon_center_y" || fail "the fake pointer did not click"
wait_for 20 wayland_clipboard_is 2023-11-14T22:13:20Z || fail "a click on the icon did not copy"
# ... and X11 apps paste it too.
wait_for 20 clipboard_is 2023-11-14T22:13:20Z || fail "a click on the icon did not copy for X11 apps"
started_at "the click copied"

# An X11 copy while Konsole has the focus: KWin does not pass it to Wayland, Stamplet's own X11
# connection sees it.
click_at 400 250 || fail "the fake pointer did not click"
printf '%s' 1700000060 | "${E2E_AS_USER[@]}" xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
E2E_PIDS+=($!)
wait_for 20 tooltip_title_is 2023-11-14T22:14:20Z ||
    fail "an xclip copy with Konsole focused did not reach the tooltip"
started_at "the X11 copy showed"

# A right click opens the menu; "Settings…" (the third entry from the bottom) opens the settings
# window.
screenshot 0 0 "$KDE_WIDTH" "$KDE_HEIGHT" "$E2E_TMP/screen-before-menu.png"
click_at "$icon_center_x" "$icon_center_y" right || fail "the fake pointer did not click"
# The menu: at least 80x60 pixels of the screen changed.
menu_is_drawn() {
    screenshot 0 0 "$KDE_WIDTH" "$KDE_HEIGHT" "$E2E_TMP/screen-menu.png" || return 1
    # compare's status says only whether the pictures differ.
    { compare -metric AE -fuzz 10% "$E2E_TMP/screen-before-menu.png" "$E2E_TMP/screen-menu.png" \
        null: 2>&1 || true; } | awk '{ exit !($1 >= 80 * 60) }'
}
settings_window_is_open() {
    [ -n "$("${E2E_AS_USER[@]}" xdotool search --onlyvisible --name '^Stamplet Settings$' 2>/dev/null)" ]
}
wait_for 20 menu_is_drawn || fail "a right click on the icon opened no menu"
# Up (103) three times from the bottom, past "Quit Stamplet" and "About Stamplet", then Return.
{ input_do keys 103 && input_do keys 103 && input_do keys 103 && input_do keys 28; } ||
    fail "the fake keys were not sent"
wait_for 20 settings_window_is_open || fail "\"Settings…\" in Plasma's menu did not open the settings window"
started_at "the settings window opened"

# The tray restarts (Plasma's shell and the watcher in kded5), now with Breeze Dark: the item
# comes back in the same place, and stands out on the dark panel too.
kill "$PLASMASHELL_PID" "$KDED_PID"
wait "$PLASMASHELL_PID" "$KDED_PID" 2>/dev/null || true
kde_use_breeze_dark
start_kded
start_plasmashell
wait_for 30 stamplet_item_is_registered || fail "the item did not register again after the tray restarted"
dark_icon_stands_out() {
    panel_screenshot "$E2E_TMP/panel-dark.png" && [ "$(panel_colour_lightness "$E2E_TMP/panel-dark.png")" -lt 30 ] &&
        dark_contrast=$("$PANEL_ICON_FINDER_BIN" --at $((icon_x - 2)) $((icon_y - 2)) $((icon_w + 4)) \
            $((icon_h + 4)) "$E2E_TMP/panel-dark.png") &&
        awk -v c="$dark_contrast" 'BEGIN { exit !(c >= 4.5) }'
}
wait_for 40 dark_icon_stands_out ||
    fail "after the restart, Breeze Dark's panel shows no icon of contrast 4.5:1 (${dark_contrast:-none}) where it was"
echo "the icon on Breeze Dark: contrast $dark_contrast:1"
started_at "the item came back"

# Clipboard contents never reach the program's own output.
! grep -q '1700000000\|2023-11-14' "$E2E_TMP/stamplet.out" "$E2E_TMP/stamplet.err" ||
    fail "the program printed clipboard contents"
echo "PASS"
