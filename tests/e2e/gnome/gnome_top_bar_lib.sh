# Helpers for the end-to-end tests in a real GNOME Shell top bar. Source after lib.sh.
# GNOME Shell 43 runs as the X11 window manager and compositor of the test's Xvfb display, on
# the test's private session bus (also given as the system bus, so the shell needs no login
# session), with the AppIndicator extension or Stamplet's own (as the build made it), and a
# test-only extension of ours that writes what the top bar draws to $PANEL_REPORT.

APPINDICATOR_UUID=ubuntu-appindicators@ubuntu.com
STAMPLET_EXTENSION_UUID=stamplet-pointer@stamplet.github.io
REPORT_UUID=panel-report@stamplet.test
GNOME_TEST_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# require_gnome_shell [--without-appindicator]: skips the test where GNOME Shell (or, unless
# told, the AppIndicator extension) is missing.
require_gnome_shell() {
    command -v gnome-shell >/dev/null || skip "gnome-shell is not installed"
    if [ "${1:-}" != --without-appindicator ]; then
        [ -d "/usr/share/gnome-shell/extensions/$APPINDICATOR_UUID" ] ||
            skip "the AppIndicator extension ($APPINDICATOR_UUID) is not installed"
    fi
    command -v gsettings >/dev/null || skip "gsettings is not installed"
    command -v gnome-extensions >/dev/null || skip "gnome-extensions is not installed"
}

# prepare_gnome_shell [UUID...]: the private bus, the extensions and their settings: the report
# and the extensions named (the AppIndicator extension when none is). Stamplet's own is installed
# for the user from the build tree, in the form this shell loads.
prepare_gnome_shell() {
    local enabled=("$@") uuid list
    ((${#enabled[@]} > 0)) || enabled=("$APPINDICATOR_UUID")
    start_session_bus
    export DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS
    export XDG_SESSION_TYPE=x11 XDG_CURRENT_DESKTOP=GNOME
    export PANEL_REPORT="$E2E_TMP/panel-report.txt"
    mkdir -p "$XDG_DATA_HOME/gnome-shell/extensions"
    cp -r "$GNOME_TEST_DIR/$REPORT_UUID" "$XDG_DATA_HOME/gnome-shell/extensions/"
    cp -r "$(built_stamplet_extension)" "$XDG_DATA_HOME/gnome-shell/extensions/"
    list="'$REPORT_UUID'"
    for uuid in "${enabled[@]}"; do list+=", '$uuid'"; done
    gsettings set org.gnome.shell enabled-extensions "[$list]"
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

# built_stamplet_extension: the folder of Stamplet's extension that the build made, in the form
# the installed GNOME Shell loads (ES modules from 45 on).
built_stamplet_extension() {
    local form=legacy major
    major=$(gnome-shell --version | sed -n 's/^GNOME Shell \([0-9]*\).*/\1/p')
    [ "${major:-0}" -ge 45 ] && form=modules
    local dir="${STAMPLET_BUILD_DIR:?}/gnome-shell-extension/$form/$STAMPLET_EXTENSION_UUID"
    [ -f "$dir/extension.js" ] || fail "the build made no extension in $dir"
    echo "$dir"
}

# stamplet_line: the report line of Stamplet's own item in the top bar:
#   stamplet <x> <y> <width> <height> <label text>
stamplet_line() {
    grep -m1 '^stamplet ' "$PANEL_REPORT"
}

stamplet_item_shown() {
    [ -n "$(stamplet_line)" ]
}

# stamplet_label_is TEXT / stamplet_label_reads TEXT: the label of Stamplet's own item is TEXT
# (maybe padded to keep the item's width, for the second).
stamplet_label_is() {
    [ "$(stamplet_line | cut -d' ' -f6-)" = "$1" ]
}
stamplet_label_reads() {
    [ "$(stamplet_line | cut -d' ' -f6- | without_padding)" = "$1" ]
}

# click_stamplet BUTTON: clicks Stamplet's own item in the top bar.
click_stamplet() {
    local position
    position=$(stamplet_line | awk '{print int($2 + $4 / 2), int($3 + $5 / 2)}')
    [ -n "$position" ] || fail "Stamplet's own item is not in the top bar"
    # shellcheck disable=SC2086
    xdotool mousemove $position click "$1"
}

# menu_item_line TEXT: the report line of the open menu's item that reads TEXT:
#   menu-item <x> <y> <width> <height> <checked|-> <text>
menu_item_line() {
    awk -v text="$1" '$1 == "menu-item" {
        line = $0; for (i = 0; i < 6; i++) sub(/^[^ ]* /, "", line)
        if (line == text) { print; exit } }' "$PANEL_REPORT"
}

menu_shows() {
    [ -n "$(menu_item_line "$1")" ]
}

# choose_top_bar_menu_item TEXT: clicks the open menu's item that reads TEXT.
choose_top_bar_menu_item() {
    local position
    position=$(menu_item_line "$1" | awk '{print int($2 + $4 / 2), int($3 + $5 / 2)}')
    [ -n "$position" ] || fail "the open menu has no item '$1': $(grep '^menu-item' "$PANEL_REPORT")"
    # shellcheck disable=SC2086
    xdotool mousemove $position click 1
}

# notifications_from_stamplet: how many of Stamplet's notifications the message tray holds.
notifications_from_stamplet() {
    grep -c '^notification .* | Stamplet is running, but no panel shows it | ' "$PANEL_REPORT" || true
}
