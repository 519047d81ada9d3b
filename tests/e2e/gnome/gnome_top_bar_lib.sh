# Helpers for the end-to-end tests in a real GNOME Shell top bar. Source after lib.sh.
# GNOME Shell 43 runs as the X11 window manager and compositor of the test's Xvfb display, on
# the test's private session bus (also given as the system bus, so the shell needs no login
# session), with the AppIndicator extension and a test-only extension of ours that writes what
# the top bar draws to $PANEL_REPORT.

APPINDICATOR_UUID=ubuntu-appindicators@ubuntu.com
REPORT_UUID=panel-report@stamplet.test
GNOME_TEST_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# require_gnome_shell: skips the test where GNOME Shell or the AppIndicator extension is missing.
require_gnome_shell() {
    command -v gnome-shell >/dev/null || skip "gnome-shell is not installed"
    [ -d "/usr/share/gnome-shell/extensions/$APPINDICATOR_UUID" ] ||
        skip "the AppIndicator extension ($APPINDICATOR_UUID) is not installed"
    command -v gsettings >/dev/null || skip "gsettings is not installed"
}

# prepare_gnome_shell: the private bus, the extensions and their settings.
prepare_gnome_shell() {
    start_session_bus
    export DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS
    export XDG_SESSION_TYPE=x11 XDG_CURRENT_DESKTOP=GNOME
    export PANEL_REPORT="$E2E_TMP/panel-report.txt"
    mkdir -p "$XDG_DATA_HOME/gnome-shell/extensions"
    cp -r "$GNOME_TEST_DIR/$REPORT_UUID" "$XDG_DATA_HOME/gnome-shell/extensions/"
    gsettings set org.gnome.shell enabled-extensions "['$APPINDICATOR_UUID', '$REPORT_UUID']"
    gsettings set org.gnome.shell disable-extension-version-validation true
    gsettings set org.gnome.shell welcome-dialog-last-shown-version '999'
    # No start-up animation: the extension adds items to the bar only once start-up is complete.
    gsettings set org.gnome.desktop.interface enable-animations false
    GNOME_SHELL_RUNS=0
}

# start_gnome_shell: starts the shell; GNOME_SHELL_PID names it. It is up once the top bar is
# reported.
start_gnome_shell() {
    GNOME_SHELL_RUNS=$((GNOME_SHELL_RUNS + 1))
    rm -f "$PANEL_REPORT"
    STAMPLET_PANEL_REPORT=$PANEL_REPORT gnome-shell --x11 \
        >"$E2E_TMP/gnome-shell.$GNOME_SHELL_RUNS.log" 2>&1 &
    GNOME_SHELL_PID=$!
    E2E_PIDS+=("$GNOME_SHELL_PID")
}

stop_gnome_shell() {
    kill "$GNOME_SHELL_PID" 2>/dev/null || true
    wait "$GNOME_SHELL_PID" 2>/dev/null || true
}

# wait_for_desktop: waits until the top bar is reported, then leaves the overview that the
# shell shows at start.
wait_for_desktop() {
    wait_for 90 grep -q '^overview' "$PANEL_REPORT" || fail "GNOME Shell did not start"
    leave_overview() {
        grep -q '^overview false' "$PANEL_REPORT" && return 0
        xdotool key Escape
        wait_for 2 grep -q '^overview false' "$PANEL_REPORT"
    }
    wait_for 30 leave_overview || fail "the overview did not close"
}

# indicator_line: the report line of Stamplet's AppIndicator button:
#   indicator <x> <y> <width> <height> <item id> <label text>
indicator_line() {
    grep -m1 "^indicator [0-9 -]* $STAMPLET_ITEM_ID " "$PANEL_REPORT"
}

# top_bar_label: the text the top bar draws next to Stamplet's icon (empty when none).
top_bar_label() {
    indicator_line | cut -d' ' -f7-
}

# top_bar_icon: how the shell describes the icon it draws for Stamplet's item.
top_bar_icon() {
    grep -m1 "^indicator-icon $STAMPLET_ITEM_ID " "$PANEL_REPORT" | cut -d' ' -f3-
}

top_bar_label_is() {
    [ "$(indicator_line | cut -d' ' -f7-)" = "$1" ]
}

# top_bar_label_reads TEXT: the label shows TEXT, maybe padded to keep the item's width.
top_bar_label_reads() {
    [ "$(indicator_line | cut -d' ' -f7- | without_padding)" = "$1" ]
}

# indicator_center: "X Y" of Stamplet's button in the top bar.
indicator_center() {
    indicator_line | awk '{print int($2 + $4 / 2), int($3 + $5 / 2)}'
}

# click_indicator BUTTON [REPEAT]: clicks Stamplet's button in the top bar.
click_indicator() {
    local position
    position=$(indicator_center)
    [ -n "$position" ] || fail "Stamplet's item is not in the top bar"
    # shellcheck disable=SC2086
    xdotool mousemove $position click --repeat "${2:-1}" --delay 80 "$1"
}
