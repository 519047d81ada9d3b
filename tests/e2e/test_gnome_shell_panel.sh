#!/usr/bin/env bash
# Stamplet in a real GNOME Shell top bar with the AppIndicator extension: the item survives
# being started together with the shell, as it is from the autostart entry at login, and its
# label and clicks work as the user meets them. What the bar draws is read from the shell.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/gnome/gnome_top_bar_lib.sh"

require_gnome_shell
start_xvfb 1280x800x24
# As on a minimal install: the shell finds the icon as a PNG. (Set before the bus starts, since
# the bus starts the programs it activates with its own environment.)
without_svg_loader
prepare_gnome_shell

# The shell and Stamplet start together, ten times over, with Stamplet 0 to 0.9 s after the
# shell: every time its item reaches the bar and draws the label of a copy.
started_together() {
    local offset=$1 started=$SECONDS
    start_gnome_shell
    sleep "$offset" # the scenario itself: where in the shell's start-up Stamplet comes in
    start_stamplet
    wait_for 90 watcher_lists_stamplet || fail "start $run: the watcher never listed Stamplet's item"
    copy_text 1700000000
    wait_for 30 top_bar_label_is " 2023-11-14T22:13:20Z" ||
        fail "start $run (Stamplet ${offset}s after the shell): no label in the top bar: $(cat "$PANEL_REPORT")"
    echo "start $run: label after $((SECONDS - started)) s"
}

for run in 1 2 3 4 5 6 7 8 9 10; do
    if ((run > 1)); then
        kill "$STAMPLET_PID"
        wait "$STAMPLET_PID" 2>/dev/null || true
        stop_gnome_shell
    fi
    started_together "0.$((run - 1))"
done
if grep -h 'While initalizing proxy' "$E2E_TMP"/gnome-shell.*.log; then
    fail "the AppIndicator extension failed to read Stamplet's item"
fi

# The shell found the icon by name in the directory the item names (IconThemePath), rather than
# drawing the pixels or a placeholder; without the SVG loader, as a PNG. The extension fetches the
# new icon after it drew the label, so it may draw it a moment later.
top_bar_draws_the_ready_icon() {
    case "$(top_bar_icon)" in
    file\ */stamplet-ready-symbolic.png) return 0 ;;
    *) return 1 ;;
    esac
}
wait_for 20 top_bar_draws_the_ready_icon ||
    fail "the top bar does not draw Stamplet's icon from its file: $(top_bar_icon)"

# Clicks on the label, with the overview closed: a double click and a middle click copy the ISO
# text, and the confirmation keeps the item's width (to a few pixels: the shell lays the text
# out with Pango, the padding is measured with Qt).
wait_for_desktop
copy_text 1700000060
wait_for 10 top_bar_label_is " 2023-11-14T22:14:20Z" || fail "the label did not follow a copy"
width_before=$(indicator_line | cut -d' ' -f4)
click_indicator 1 2
wait_for 20 clipboard_is 2023-11-14T22:14:20Z || fail "a double click on the label did not copy"
wait_for 10 top_bar_label_reads " ✓ copied" || fail "the top bar did not show the confirmation"
width_flash=$(indicator_line | cut -d' ' -f4)
((width_flash - width_before <= 3 && width_before - width_flash <= 3)) ||
    fail "the item changed its width from $width_before to $width_flash px on the confirmation"
wait_for 20 top_bar_label_is " 2023-11-14T22:14:20Z" || fail "the label did not come back after the confirmation"

copy_text 1700000120
wait_for 10 top_bar_label_is " 2023-11-14T22:15:20Z" || fail "the label did not follow a copy"
click_indicator 2
wait_for 20 clipboard_is 2023-11-14T22:15:20Z || fail "a middle click on the label did not copy"
echo "PASS"
