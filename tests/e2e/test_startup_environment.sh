#!/usr/bin/env bash
# What Stamplet finds when it starts: a Wayland platform asked for with no compositor to reach
# gets one line and status 1 (not Qt's abort); no session bus means the XEmbed tray, and no
# dbus-daemon is launched on the program's behalf.
source "$(dirname "$0")/lib.sh"

# expect_one_line_and_status_1 CASE PATTERN ENV...: Stamplet started with ENV says PATTERN in
# one line on stderr and exits with status 1.
expect_one_line_and_status_1() {
    local case=$1 pattern=$2
    shift 2
    local status=0
    env "$@" "$STAMPLET_BIN" >"$E2E_TMP/start.out" 2>"$E2E_TMP/start.err" || status=$?
    [ "$status" = 1 ] || fail "$case: exit status $status; stderr: $(cat "$E2E_TMP/start.err")"
    [ "$(wc -l <"$E2E_TMP/start.err")" = 1 ] || fail "$case: stderr was: $(cat "$E2E_TMP/start.err")"
    grep -q "^stamplet: .*$pattern" "$E2E_TMP/start.err" || fail "$case: stderr was: $(cat "$E2E_TMP/start.err")"
    echo "ok: $case"
}

expect_one_line_and_status_1 "wayland, no display at all" \
    'cannot connect to the Wayland display wayland-0 (QT_QPA_PLATFORM=wayland)' \
    -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland
expect_one_line_and_status_1 "wayland with a named display that is not there" \
    'cannot connect to the Wayland display wayland-9 (QT_QPA_PLATFORM=wayland)' \
    -u DISPLAY WAYLAND_DISPLAY=wayland-9 QT_QPA_PLATFORM=wayland
expect_one_line_and_status_1 "a list of platforms, none reachable" \
    'no X11 display (DISPLAY is not set)' -u DISPLAY QT_QPA_PLATFORM='wayland;xcb'
# Nothing asked for and no display of either kind: the line names both kinds of session.
expect_one_line_and_status_1 "no display at all" \
    'cannot open the X11 display and no Wayland display is set; Stamplet needs an X11 or a Wayland session (DISPLAY or WAYLAND_DISPLAY)\.$' \
    -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
expect_one_line_and_status_1 "a Wayland display that is not there" \
    'cannot open the X11 display nor use the Wayland display wayland-9; Stamplet needs an X11 or a Wayland session' \
    -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-9

# No session bus: DBUS_SESSION_BUS_ADDRESS is unset (lib.sh) and the runtime directory has no
# bus socket, which is where libdbus would otherwise autolaunch one.
start_xvfb
start_tray
[ ! -e "$XDG_RUNTIME_DIR/bus" ] || fail "the test's runtime directory has a bus"

# launched_bus_processes: dbus-daemon or dbus-launch processes started from this test's
# environment (they inherit its HOME).
launched_bus_processes() {
    local pid
    for pid in $(pgrep -x 'dbus-daemon|dbus-launch'); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "HOME=$HOME" && echo "$pid"
    done
    return 0
}
no_bus_process_left() { [ -z "$(launched_bus_processes)" ]; }

start_stamplet
wait_for_tray_icon
kill -TERM "$STAMPLET_PID"
wait_for 10 process_is_gone "$STAMPLET_PID" || fail "SIGTERM did not end Stamplet"
wait_status "$STAMPLET_PID"
[ "$EXIT_STATUS" = 0 ] || fail "without a session bus Stamplet exited with $EXIT_STATUS"
no_bus_process_left || fail "a session bus was launched for Stamplet: $(launched_bus_processes | tr '\n' ' ')"
[ ! -d "$HOME/.dbus/session-bus" ] || fail "dbus-launch recorded an autolaunched bus in $HOME/.dbus"
echo "PASS"
