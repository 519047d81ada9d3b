# Helpers for end-to-end tests in a real KDE Plasma session: a headless KWin with Xwayland and
# Plasma's own shell with its default panel. Source after lib.sh and sway_lib.sh (for the
# unprivileged user and the session bus):
#   kde_require konsole             # skips (77) when a tool is missing
#   start_kde                       # KWin, Xwayland, the session bus, kded5 and plasmashell
# KWin refuses root like sway does; run as root, the session runs as $STAMPLET_TEST_USER (else
# "nobody") from copies of the programs in the test's folder.

KDE_WIDTH=1280
KDE_HEIGHT=800
# Plasma's default panel runs along the bottom edge; this strip holds it.
KDE_PANEL_STRIP=60

# kde_require TOOL...: exits with 77 (skipped) unless KWin, Plasma's shell, the KDE daemons, the
# test tools for KWin and every TOOL are there.
kde_require() {
    require_tools kwin_wayland plasmashell kded5 kbuildsycoca5 plasma-apply-colorscheme \
        plasma-apply-desktoptheme Xwayland dbus-daemon busctl jq xdotool convert "$@"
    KACTIVITYMANAGERD=
    local candidate
    for candidate in /usr/lib/*/libexec/kactivitymanagerd; do
        [ -x "$candidate" ] && KACTIVITYMANAGERD=$candidate && break
    done
    [ -n "$KACTIVITYMANAGERD" ] || skip "kactivitymanagerd is not installed"
    local tool
    for tool in kwin_fake_input kwin_screenshot panel_icon_finder; do
        [ -x "${STAMPLET_BUILD_DIR:?}/tests/$tool" ] ||
            skip "the $tool test tool is not built (it needs libwayland-dev and plasma-wayland-protocols)"
    done
    KWIN_FAKE_INPUT_BIN=$STAMPLET_BUILD_DIR/tests/kwin_fake_input
    KWIN_SCREENSHOT_BIN=$STAMPLET_BUILD_DIR/tests/kwin_screenshot
    # shellcheck disable=SC2034 # read by the test that sources this file
    PANEL_ICON_FINDER_BIN=$STAMPLET_BUILD_DIR/tests/panel_icon_finder
}

# kde_share_programs: the programs the session user runs, in a folder it can read. KWin is
# copied too: the packaged binary carries the file capability cap_sys_resource, which a
# container may refuse to execute; a copy carries none.
kde_share_programs() {
    sway_drop_privileges
    E2E_SHARED_PROGRAMS=${E2E_SHARED_PROGRAMS:-$E2E_TMP/programs}
    mkdir -p "$E2E_SHARED_PROGRAMS"
    chmod 0755 "$E2E_SHARED_PROGRAMS"
    share_program "$(command -v kwin_wayland)"
    KWIN_BIN=$SHARED_PROGRAM
    share_program "$KWIN_FAKE_INPUT_BIN"
    KWIN_FAKE_INPUT_BIN=$SHARED_PROGRAM
    share_program "$KWIN_SCREENSHOT_BIN"
    KWIN_SCREENSHOT_BIN=$SHARED_PROGRAM
}

# kde_grant_interfaces: KWin offers fake input and screenshots only to programs named in a
# .desktop file that asks for them; these live in the test's own data folder.
kde_grant_interfaces() {
    local applications=$XDG_DATA_HOME/applications
    mkdir -p "$applications"
    cat >"$applications/stamplet-test-fake-input.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Stamplet test input
Exec=$KWIN_FAKE_INPUT_BIN
NoDisplay=true
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
EOF
    cat >"$applications/stamplet-test-screenshot.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Stamplet test screenshot
Exec=$KWIN_SCREENSHOT_BIN
NoDisplay=true
X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2
EOF
    # Konsole at a known place, without frame, menu bar or tool bars; the panel stays visible.
    mkdir -p "$XDG_CONFIG_HOME"
    cat >"$XDG_CONFIG_HOME/kwinrulesrc" <<EOF
[General]
count=1
rules=1

[1]
Description=Konsole of the tests
wmclass=konsole
wmclassmatch=2
position=0,0
positionrule=2
size=900,500
sizerule=2
noborder=true
noborderrule=2
EOF
    cat >"$XDG_CONFIG_HOME/konsolerc" <<EOF
[KonsoleWindow]
ShowMenuBarByDefault=false

EOF
    chown -R --reference="$E2E_TMP" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
    "${E2E_AS_USER[@]}" kbuildsycoca5 --noincremental >"$E2E_TMP/kbuildsycoca.log" 2>&1 ||
        fail "kbuildsycoca5 failed: $(tail -n 3 "$E2E_TMP/kbuildsycoca.log")"
}

# start_kwin: a headless KWin with one 1280x800 output and Xwayland; exports WAYLAND_DISPLAY and
# DISPLAY. KWin picks a free X display itself and tells the program it starts, which writes it
# down for the test.
start_kwin() {
    local env_file=$E2E_TMP/kwin.env
    rm -f "$env_file"
    cat >"$E2E_TMP/kwin-session.sh" <<EOF
#!/bin/sh
env | grep -E '^(WAYLAND_DISPLAY|DISPLAY)=' >'$env_file.part' && mv '$env_file.part' '$env_file'
exec sleep 100000
EOF
    chmod 0755 "$E2E_TMP/kwin-session.sh"
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland \
        "${E2E_AS_USER[@]}" "$KWIN_BIN" --virtual --xwayland --no-lockscreen \
        --width "$KDE_WIDTH" --height "$KDE_HEIGHT" --socket "stamplet-kwin-$$" \
        --exit-with-session "$E2E_TMP/kwin-session.sh" >"$E2E_TMP/kwin.log" 2>&1 &
    KWIN_PID=$!
    E2E_PIDS+=("$KWIN_PID")
    wait_for 60 test -s "$env_file" || fail "KWin did not start: $(tail -n 5 "$E2E_TMP/kwin.log")"
    local line
    while IFS= read -r line; do
        export "${line?}"
    done <"$env_file"
    [ -n "${DISPLAY:-}" ] || fail "KWin started no Xwayland"
    wait_for 30 "${E2E_AS_USER[@]}" xdpyinfo || fail "Xwayland did not answer on $DISPLAY"
}

# start_plasma: the daemons Plasma's shell needs (kactivitymanagerd; kded5, which runs the
# StatusNotifierWatcher), then the shell with its default panel, until the panel's tray watches.
start_plasma() {
    QT_QPA_PLATFORM=wayland "${E2E_AS_USER[@]}" "$KACTIVITYMANAGERD" \
        >"$E2E_TMP/kactivitymanagerd.log" 2>&1 &
    E2E_PIDS+=($!)
    start_kded
    start_plasmashell
}

start_kded() {
    QT_QPA_PLATFORM=wayland "${E2E_AS_USER[@]}" kded5 >>"$E2E_TMP/kded5.log" 2>&1 &
    KDED_PID=$!
    E2E_PIDS+=("$KDED_PID")
    # The watcher is a module kded5 loads by itself only when a Plasma session tells it to.
    wait_for 60 "${E2E_AS_USER[@]}" busctl --user call org.kde.kded5 /kded org.kde.kded5 \
        loadModule s statusnotifierwatcher || fail "kded5 did not start: $(tail -n 3 "$E2E_TMP/kded5.log")"
    wait_for 30 bus_has_name org.kde.StatusNotifierWatcher ||
        fail "kded5 started no StatusNotifierWatcher: $(tail -n 3 "$E2E_TMP/kded5.log")"
}

start_plasmashell() {
    QT_QPA_PLATFORM=wayland "${E2E_AS_USER[@]}" plasmashell --no-respawn \
        >>"$E2E_TMP/plasmashell.log" 2>&1 &
    PLASMASHELL_PID=$!
    E2E_PIDS+=("$PLASMASHELL_PID")
    # The panel's tray registers as a host with the watcher once it is loaded.
    wait_for 90 plasma_tray_is_up || fail "Plasma's tray did not come up: $(tail -n 5 "$E2E_TMP/plasmashell.log")"
}

bus_has_name() {
    "${E2E_AS_USER[@]}" busctl --user status "$1" >/dev/null 2>&1
}

plasma_tray_is_up() {
    [ "$(watcher_property IsStatusNotifierHostRegistered)" = true ]
}

# watcher_property NAME: a property of the StatusNotifierWatcher, as JSON.
watcher_property() {
    "${E2E_AS_USER[@]}" busctl --user --json=short get-property org.kde.StatusNotifierWatcher \
        /StatusNotifierWatcher org.kde.StatusNotifierWatcher "$1" 2>/dev/null | jq -c .data
}

# start_kde: the whole desktop. Sets KDE_PANEL_TOP, the first row of the panel's strip.
start_kde() {
    kde_share_programs
    start_user_session_bus
    kde_grant_interfaces
    start_kwin
    start_plasma
    start_fake_input
    KDE_PANEL_TOP=$((KDE_HEIGHT - KDE_PANEL_STRIP))
}

# stamplet_item_is_registered: the watcher lists Stamplet's item; ITEM is its bus name.
stamplet_item_is_registered() {
    local entry name
    for entry in $(watcher_property RegisteredStatusNotifierItems | jq -r '.[]'); do
        name=${entry%%/*}
        [ "$("${E2E_AS_USER[@]}" busctl --user --json=short call org.freedesktop.DBus \
            /org/freedesktop/DBus org.freedesktop.DBus GetConnectionUnixProcessID s "$name" |
            jq -r '.data[0]')" = "$STAMPLET_PID" ] || continue
        # shellcheck disable=SC2034 # read by sni_lib.sh's item calls
        ITEM=$name
        return 0
    done
    return 1
}

# start_fake_input: pointer and keys through KWin's fake input; input_do drives them.
start_fake_input() {
    coproc FAKE_INPUT {
        exec "${E2E_AS_USER[@]}" "$KWIN_FAKE_INPUT_BIN" 2>>"$E2E_TMP/fake-input.log"
    }
    E2E_PIDS+=("$FAKE_INPUT_PID")
    local ready
    { IFS= read -r -t 30 ready <&"${FAKE_INPUT[0]}" && [ "$ready" = ready ]; } ||
        fail "KWin's fake input did not start: $(tail -n 3 "$E2E_TMP/fake-input.log")"
}

# input_do COMMAND: "move X Y", "press [right]", "release [right]" or "keys CODE..."; returns
# once KWin has handled it.
input_do() {
    local reply
    echo "$*" >&"${FAKE_INPUT[1]}"
    IFS= read -r -t 10 reply <&"${FAKE_INPUT[0]}" || return 1
    [ "${reply%% *}" = ok ]
}

# click_at X Y [right] [COUNT]: COUNT clicks (default 1) of the left (or right) button at (X, Y).
click_at() {
    local i button=${3:-}
    input_do move "$1" "$2" || return 1
    for ((i = 0; i < ${4:-1}; i++)); do
        { input_do press ${button:+"$button"} && input_do release ${button:+"$button"}; } ||
            return 1
    done
}

# screenshot X Y WIDTH HEIGHT FILE: the area as KWin composed it.
screenshot() {
    "${E2E_AS_USER[@]}" "$KWIN_SCREENSHOT_BIN" "$@" 2>>"$E2E_TMP/screenshot.log"
}

# panel_screenshot FILE: the panel's strip along the bottom edge.
panel_screenshot() {
    screenshot 0 "$KDE_PANEL_TOP" "$KDE_WIDTH" "$KDE_PANEL_STRIP" "$1"
}

# panel_is_settled FILE: the panel's strip, drawn and the same as a moment ago, is in FILE.
panel_is_settled() {
    local previous=$1.previous
    [ -e "$1" ] && mv "$1" "$previous"
    panel_screenshot "$1" && [ -e "$previous" ] &&
        [ "$(panel_colour_lightness "$1")" -gt 0 ] &&
        # compare's status says only whether the pictures differ.
        { compare -metric AE -fuzz 2% "$previous" "$1" null: 2>&1 || true; } |
        awk '{ exit !($1 == 0) }'
}

# panel_colour_lightness FILE: the lightness (0 to 100) of the picture's average colour, nearly
# the panel's own.
panel_colour_lightness() {
    convert "$1" -scale 1x1! -format '%[fx:int(100*lightness)]' info: 2>/dev/null
}

# kde_use_breeze_dark: Plasma's dark theme and colours for what starts from now on.
kde_use_breeze_dark() {
    "${E2E_AS_USER[@]}" plasma-apply-colorscheme BreezeDark >>"$E2E_TMP/theme.log" 2>&1 ||
        fail "plasma-apply-colorscheme failed: $(tail -n 3 "$E2E_TMP/theme.log")"
    "${E2E_AS_USER[@]}" plasma-apply-desktoptheme breeze-dark >>"$E2E_TMP/theme.log" 2>&1 ||
        fail "plasma-apply-desktoptheme failed: $(tail -n 3 "$E2E_TMP/theme.log")"
}

# start_konsole_showing TEXT: Konsole (a native Wayland app) at the top left, TEXT on every row
# from the first column on, focused.
start_konsole_showing() {
    QT_QPA_PLATFORM=wayland "${E2E_AS_USER[@]}" konsole --separate --hide-menubar --hide-tabbar \
        -e sh -c "i=0; while [ \$i -lt 100 ]; do echo '$1'; i=\$((i + 1)); done; exec sleep 100000" \
        >"$E2E_TMP/konsole.log" 2>&1 &
    KONSOLE_PID=$!
    E2E_PIDS+=("$KONSOLE_PID")
}
