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

# start_mate_indicator_panel: the panel, its applet and the indicator service; returns once the
# service watches for StatusNotifierItems.
start_mate_indicator_panel() {
    local object=org.mate.panel.object:/org/mate/panel/objects/indicators/
    local toplevel=org.mate.panel.toplevel:/org/mate/panel/toplevels/top/
    gsettings set org.mate.panel toplevel-id-list "['top']"
    gsettings set "$toplevel" orientation top
    gsettings set "$toplevel" size 32
    gsettings set org.mate.panel object-id-list "['indicators']"
    gsettings set "$object" object-type applet
    gsettings set "$object" toplevel-id top
    gsettings set "$object" position 0
    gsettings set "$object" applet-iid 'IndicatorAppletCompleteFactory::IndicatorAppletComplete'
    "$MATE_INDICATOR_SERVICE" >"$E2E_TMP/indicator-service.log" 2>&1 &
    E2E_PIDS+=($!)
    mate-panel >"$E2E_TMP/mate-panel.log" 2>&1 &
    E2E_PIDS+=($!)
    watcher_is_up() { busctl --user status org.kde.StatusNotifierWatcher; }
    wait_for 60 watcher_is_up || fail "the indicator service did not start its StatusNotifierWatcher"
}
