# Helpers for end-to-end tests in a nested GNOME Shell Wayland session. Source after lib.sh and
# sway_lib.sh (for the drop to an unprivileged user):
#   gnome_require foot                # skips (77) when a tool is missing
#   start_nested_gnome                # Xvfb, system and session bus, gnome-shell, Xwayland
# `gnome-shell --nested --wayland` draws its one output into a window on Xvfb and takes its input
# from there, so xdotool on DISPLAY (the Xvfb display) drives the pointer of the whole session.
# Its Wayland clients reach it through WAYLAND_DISPLAY; its own Xwayland is found from the
# files it writes (its Xauthority under XDG_RUNTIME_DIR, the display number on the server's
# command line), and `on_xwayland` runs a command there. Stamplet's extension comes from the
# build tree, as the build made it, with the test-only report of what the top bar draws
# (gnome/panel-report@stamplet.test, written to $PANEL_REPORT), both enabled through gsettings in
# the test's HOME.

GNOME_EXTENSION_UUID=stamplet-pointer@stamplet.github.io

# gnome_require TOOL...: exits with 77 (skipped) unless GNOME Shell and every TOOL are installed.
gnome_require() {
    require_tools gnome-shell Xwayland Xvfb xdotool dbus-daemon gsettings "$@"
}

# start_system_bus: GNOME Shell wants a system bus; a private one that lets everything through
# serves, since nothing on it answers anyway. (Without the bare eavesdrop rule, clients of this
# bus never get the answer to their Hello and time out.)
start_system_bus() {
    local config="$E2E_TMP/system-bus.conf" out
    cat >"$config" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$E2E_TMP/system-bus</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
    <allow user="*"/>
  </policy>
</busconfig>
CONF
    chmod a+r "$config"
    out=$("${E2E_AS_USER[@]}" dbus-daemon --config-file="$config" --fork --print-address=1 \
        --print-pid=1) || fail "the system bus did not start"
    export DBUS_SYSTEM_BUS_ADDRESS
    DBUS_SYSTEM_BUS_ADDRESS=$(sed -n 1p <<<"$out")
    E2E_PIDS+=("$(sed -n 2p <<<"$out")")
}

# install_stamplet_extension: puts the extension the build made, in the form this GNOME Shell
# loads (ES modules from 45 on), and the report, where GNOME Shell looks for the user's
# extensions, and enables both.
install_stamplet_extension() {
    local dir="$XDG_DATA_HOME/gnome-shell/extensions" form=legacy major
    major=$(gnome-shell --version | sed -n 's/^GNOME Shell \([0-9]*\).*/\1/p')
    [ "${major:-0}" -ge 45 ] && form=modules
    mkdir -p "$dir"
    cp -r "${STAMPLET_BUILD_DIR:?}/gnome-shell-extension/$form/$GNOME_EXTENSION_UUID" "$dir/"
    cp -r "$(dirname "${BASH_SOURCE[0]}")/gnome/panel-report@stamplet.test" "$dir/"
    export PANEL_REPORT="$E2E_TMP/panel-report.txt"
    [ "${#E2E_AS_USER[@]}" -eq 0 ] || chown -R --reference="$XDG_RUNTIME_DIR" "$XDG_DATA_HOME"
    "${E2E_AS_USER[@]}" gsettings set org.gnome.shell enabled-extensions \
        "['$GNOME_EXTENSION_UUID', 'panel-report@stamplet.test']"
}

# start_nested_gnome: Xvfb, the two buses, and GNOME Shell as a nested Wayland compositor with
# Xwayland. Exports WAYLAND_DISPLAY and sets XWAYLAND_DISPLAY, XWAYLAND_AUTH and the position of
# the shell's output on Xvfb (GNOME_LEFT, GNOME_TOP).
start_nested_gnome() {
    sway_drop_privileges
    start_xvfb 1280x800x24
    start_system_bus
    start_user_session_bus
    install_stamplet_extension
    env -u WAYLAND_DISPLAY XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME \
        STAMPLET_PANEL_REPORT="$PANEL_REPORT" "${E2E_AS_USER[@]}" gnome-shell --nested --wayland >"$E2E_TMP/gnome-shell.log" 2>&1 &
    GNOME_SHELL_PID=$!
    E2E_PIDS+=("$GNOME_SHELL_PID")
    wait_for 60 test -S "$XDG_RUNTIME_DIR/wayland-0" ||
        fail "gnome-shell did not start: $(tail -n 5 "$E2E_TMP/gnome-shell.log" | head -n 30)"
    export WAYLAND_DISPLAY=wayland-0
    wait_for 60 find_xwayland || fail "gnome-shell started no Xwayland"
    wait_for 60 on_xwayland xdpyinfo || fail "Xwayland did not answer on $XWAYLAND_DISPLAY: $(on_xwayland xdpyinfo 2>&1 | head -n 3)"
    wait_for 60 grep -q 'GNOME Shell started' "$E2E_TMP/gnome-shell.log" ||
        fail "gnome-shell did not finish starting: $(grep -v "^$" "$E2E_TMP/gnome-shell.log" | head -n 30)"
    wait_for 20 find_gnome_output || fail "gnome-shell shows no output window on $DISPLAY"
    # GNOME opens the overview at start; Escape closes it, before any client can get the key.
    gnome_pointer_to 400 300
    xdotool key Escape
}

# find_gnome_output: sets GNOME_LEFT and GNOME_TOP, where the shell's output window lies on Xvfb
# (its largest window named gnome-shell; the others are one-pixel helpers).
find_gnome_output() {
    read -r GNOME_LEFT GNOME_TOP < <(xwininfo -root -tree | awk '
        /"gnome-shell"/ && match($0, /[0-9]+x[0-9]+[+-][0-9]+[+-][0-9]+ +[+-]-?[0-9]+[+-]-?[0-9]+$/) {
            split(substr($0, RSTART), f, / +/)
            split(f[1], size, /[x+-]/)
            if (size[1] >= 320 && size[2] >= 240) {
                n = split(f[2], at, /[+]/)
                print at[2], at[3]
                exit
            }
        }')
    [ -n "${GNOME_TOP:-}" ]
}

# find_xwayland: sets XWAYLAND_DISPLAY and XWAYLAND_AUTH from the Xauthority file that mutter
# writes for its Xwayland and the server that was started with it.
find_xwayland() {
    local auth=("$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.*)
    [ -e "${auth[0]}" ] || return 1
    XWAYLAND_AUTH=${auth[0]}
    XWAYLAND_DISPLAY=$(ps -eo args= | awk -v auth="$XWAYLAND_AUTH" '
        $1 ~ /Xwayland$/ { for (i = 2; i < NF; i++) if ($i == "-auth" && $(i + 1) == auth) print $2 }')
    [ -n "$XWAYLAND_DISPLAY" ]
}

# on_xwayland COMMAND...: runs COMMAND as the session's user against GNOME Shell's Xwayland.
on_xwayland() {
    DISPLAY=$XWAYLAND_DISPLAY XAUTHORITY=$XWAYLAND_AUTH "${E2E_AS_USER[@]}" "$@"
}

# gnome_pointer_to X Y: moves the pointer to (X, Y) of the shell's output.
gnome_pointer_to() {
    xdotool mousemove $((GNOME_LEFT + $1)) $((GNOME_TOP + $2))
}

# gnome_click [COUNT]: COUNT left clicks where the pointer is, each held down and let go as a hand
# does (the extension sees the button's state change, and a hand never clicks in no time).
gnome_click() {
    local i
    for ((i = 0; i < ${1:-1}; i++)); do
        xdotool mousedown 1 sleep 0.04 mouseup 1 sleep 0.06
    done
}

# start_gnome_foot_and_stamplet: foot filling GNOME's output, its first row the timestamp
# 1700000000 and then a word of prose (FOOT_PID names it), and Stamplet on GNOME Shell's
# Xwayland, told that the session is GNOME on Wayland.
start_gnome_foot_and_stamplet() {
    "${E2E_AS_USER[@]}" env -u DISPLAY foot --fullscreen -o pad=0x0 -o font=monospace:size=12 \
        sh -c "printf '1700000000 prose'; exec sleep 600" >"$E2E_TMP/foot.log" 2>&1 &
    FOOT_PID=$!
    E2E_PIDS+=("$FOOT_PID")
    DISPLAY=$XWAYLAND_DISPLAY XAUTHORITY=$XWAYLAND_AUTH XDG_SESSION_TYPE=wayland \
        XDG_CURRENT_DESKTOP=GNOME start_stamplet
}
