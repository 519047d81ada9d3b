# Helpers for the end-to-end tests in a real MATE panel. Source after lib.sh.
# One panel along the top with only the indicator applet ("Indicator Applet Complete"), which
# draws StatusNotifierItems through the Ayatana application indicator service, configured in
# the test's own dconf (under its private XDG_CONFIG_HOME and session bus).

MATE_INDICATOR_SERVICE=/usr/libexec/ayatana-indicator-application/ayatana-indicator-application-service

require_mate_indicator_panel() {
    command -v mate-panel >/dev/null || skip "mate-panel is not installed"
    [ -x /usr/lib/mate-indicator-applet/mate-indicator-applet-complete ] ||
        skip "mate-indicator-applet is not installed"
    [ -x "$MATE_INDICATOR_SERVICE" ] || skip "ayatana-indicator-application is not installed"
}

# configure_mate_panel APPLET_IID: one panel along the top holding only that applet.
configure_mate_panel() {
    local object=org.mate.panel.object:/org/mate/panel/objects/applet/
    local toplevel=org.mate.panel.toplevel:/org/mate/panel/toplevels/top/
    gsettings set org.mate.panel toplevel-id-list "['top']"
    gsettings set "$toplevel" orientation top
    gsettings set "$toplevel" size 32
    gsettings set org.mate.panel object-id-list "['applet']"
    gsettings set "$object" object-type applet
    gsettings set "$object" toplevel-id top
    gsettings set "$object" position 0
    gsettings set "$object" applet-iid "$1"
}

# start_mate_panel APPLET_IID [SERVICE]: the panel with the applet, and the program that watches
# for StatusNotifierItems when the applet does not; returns once a watcher is up.
start_mate_panel() {
    configure_mate_panel "$1"
    if [ -n "${2:-}" ]; then
        "$2" >"$E2E_TMP/watcher-service.log" 2>&1 &
        E2E_PIDS+=($!)
    fi
    mate-panel >"$E2E_TMP/mate-panel.log" 2>&1 &
    MATE_PANEL_PID=$!
    E2E_PIDS+=("$MATE_PANEL_PID")
    watcher_is_up() { busctl --user status org.kde.StatusNotifierWatcher; }
    wait_for 60 watcher_is_up || fail "no StatusNotifierWatcher started with the MATE panel"
}
