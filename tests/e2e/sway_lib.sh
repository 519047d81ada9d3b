# Helpers for end-to-end tests in a headless sway session with Xwayland. Source after lib.sh:
#   source "$(dirname "$0")/lib.sh"
#   source "$(dirname "$0")/sway_lib.sh"
#   sway_require foot wl-copy        # skips (77) when a tool is missing
#   start_sway                       # exports WAYLAND_DISPLAY, DISPLAY, SWAYSOCK
#   start_user_session_bus           # a private session bus the test's user can reach
# sway refuses to run as root. Run as root, everything of the session (sway, its clients, the
# bus, Stamplet, busctl, wl-copy...) runs as an unprivileged user instead: $STAMPLET_TEST_USER,
# else "nobody". Prefix commands with "${E2E_AS_USER[@]}" (empty when not root). The test's own
# directories are handed to that user, with XDG_RUNTIME_DIR at mode 0700 as Wayland expects,
# and the programs of the build tree it runs are copied there (share_programs_with_test_user).

# sway_require TOOL...: exits with 77 (skipped) unless sway and every TOOL are installed.
sway_require() {
    require_tools sway swaymsg Xwayland "$@"
}

# sway_drop_privileges: when run as root, hands the test's directories to the test user, gives
# it the programs it runs and sets E2E_AS_USER. Called by start_sway; call it earlier to start
# other clients first, and after sway_require_virtual_pointer.
sway_drop_privileges() {
    [ "$(id -u)" -eq 0 ] || return 0
    [ "${#E2E_AS_USER[@]}" -eq 0 ] || return 0
    local user=${STAMPLET_TEST_USER:-nobody} uid gid
    uid=$(id -u "$user") || fail "no user $user to run the Wayland session as"
    gid=$(id -g "$user")
    chown -R "$uid:$gid" "$E2E_TMP"
    chmod 0711 "$E2E_TMP"
    chmod 0700 "$XDG_RUNTIME_DIR"
    # Started in the test's folder: the test's own working directory, in the build tree, may be
    # out of the user's reach.
    E2E_AS_USER=(setpriv --reuid="$uid" --regid="$gid" --clear-groups -- env --chdir="$E2E_TMP")
    share_programs_with_test_user
    local bin
    for bin in "$STAMPLET_BIN" ${SNI_WATCHER_BIN:+"$SNI_WATCHER_BIN"} \
        ${VIRTUAL_POINTER_BIN:+"$VIRTUAL_POINTER_BIN"} ${MANY_TYPES_BIN:+"$MANY_TYPES_BIN"}; do
        "${E2E_AS_USER[@]}" test -x "$bin" || fail "$bin is not readable and executable by $user"
    done
}

# share_programs_with_test_user: the test user may not reach the build tree at all: a checkout
# in a home folder, which Debian makes with mode 0700, is out of reach of every other user. So
# the programs it runs are copied into the test's folder, which it can read: Stamplet with its
# tray library beside it, where the binary looks for it first, and the test tools built with it.
# STAMPLET_BIN, SNI_WATCHER_BIN, VIRTUAL_POINTER_BIN and MANY_TYPES_BIN then name the copies.
# (Data the session reads, such as the GNOME Shell extension, is copied into the test's folders
# as root anyway; Stamplet carries its icons inside.) An installed Stamplet, without its library
# beside it, is used where it is.
share_programs_with_test_user() {
    E2E_SHARED_PROGRAMS=$E2E_TMP/programs
    mkdir -p "$E2E_SHARED_PROGRAMS"
    chmod 0755 "$E2E_SHARED_PROGRAMS"
    local tray_library
    tray_library=$(dirname "$STAMPLET_BIN")/libstamplet-tray.so
    if [ -e "$tray_library" ]; then
        share_program "$tray_library"
        share_program "$STAMPLET_BIN"
        STAMPLET_BIN=$SHARED_PROGRAM
    fi
    if [ -n "${SNI_WATCHER_BIN:-}" ]; then
        share_program "$SNI_WATCHER_BIN"
        SNI_WATCHER_BIN=$SHARED_PROGRAM
    fi
    if [ -n "${VIRTUAL_POINTER_BIN:-}" ]; then
        share_program "$VIRTUAL_POINTER_BIN"
        VIRTUAL_POINTER_BIN=$SHARED_PROGRAM
    fi
    if [ -n "${MANY_TYPES_BIN:-}" ]; then
        share_program "$MANY_TYPES_BIN"
        MANY_TYPES_BIN=$SHARED_PROGRAM
    fi
}

# share_program FILE: copies FILE into the shared programs' folder; SHARED_PROGRAM names the copy.
share_program() {
    SHARED_PROGRAM=$E2E_SHARED_PROGRAMS/$(basename "$1")
    install -m 0755 "$1" "$SHARED_PROGRAM" || fail "cannot copy $1 for the test user"
}

# start_sway [CONFIG LINES...]: a headless sway with Xwayland, one 1280x800 output and the given
# extra configuration. Exports WAYLAND_DISPLAY, DISPLAY and SWAYSOCK for the test's clients.
# With SWAY_XWAYLAND=disable, sway runs without Xwayland and DISPLAY is unset. SWAY_OUTPUTS=2
# adds a second 1280x800 output to the right of the first.
start_sway() {
    sway_drop_privileges
    SWAY_LAYOUT_WIDTH=$((1280 * ${SWAY_OUTPUTS:-1}))
    local config="$E2E_TMP/sway.config" env_file="$E2E_TMP/sway.env"
    rm -f "$env_file"
    {
        echo "output HEADLESS-1 resolution 1280x800 position 0 0"
        echo "output HEADLESS-2 resolution 1280x800 position 1280 0"
        echo "xwayland ${SWAY_XWAYLAND:-force}"
        echo "default_border none"
        echo "focus_follows_mouse no"
        printf '%s\n' "$@"
        # Written once sway and Xwayland are up; tells the test how to reach them.
        echo "exec env | grep -E '^(WAYLAND_DISPLAY|DISPLAY|SWAYSOCK)=' >'$env_file.part' && mv '$env_file.part' '$env_file'"
    } >"$config"
    chmod a+r "$config"
    env -u DISPLAY -u WAYLAND_DISPLAY WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS="${SWAY_OUTPUTS:-1}" \
        "${E2E_AS_USER[@]}" sway --unsupported-gpu -c "$config" >"$E2E_TMP/sway.log" 2>&1 &
    SWAY_PID=$!
    E2E_PIDS+=("$SWAY_PID")
    wait_for 30 test -s "$env_file" || fail "sway did not start: $(tail -n 5 "$E2E_TMP/sway.log")"
    local line
    unset DISPLAY
    while IFS= read -r line; do
        export "${line?}"
    done <"$env_file"
    [ "${SWAY_XWAYLAND:-force}" = disable ] && return 0
    [ -n "${DISPLAY:-}" ] || fail "sway started no Xwayland"
    wait_for 20 "${E2E_AS_USER[@]}" xdpyinfo || fail "Xwayland did not answer on $DISPLAY"
}

# start_user_session_bus: a private D-Bus session bus owned by the test's user.
start_user_session_bus() {
    local out
    out=$("${E2E_AS_USER[@]}" dbus-daemon --session --fork --print-address=1 --print-pid=1) ||
        fail "dbus-daemon did not start"
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$out")
    export DBUS_SESSION_BUS_ADDRESS
    E2E_PIDS+=("$(sed -n 2p <<<"$out")")
}

# sway_cmd COMMAND...: runs a sway command through its IPC socket.
sway_cmd() {
    "${E2E_AS_USER[@]}" swaymsg -s "$SWAYSOCK" -- "$@" >/dev/null
}

# sway_focused_is APP: the focused window is APP (a Wayland app_id or an X11 class).
sway_focused_is() {
    "${E2E_AS_USER[@]}" swaymsg -s "$SWAYSOCK" -t get_tree -r |
        jq -e --arg app "$1" '.. | objects | select(.focused? == true and (.type == "con" or .type == "floating_con"))
            | select(.app_id == $app or .window_properties.class == $app)' >/dev/null
}

# sway_has_window APP: a window of APP is mapped.
sway_has_window() {
    "${E2E_AS_USER[@]}" swaymsg -s "$SWAYSOCK" -t get_tree -r |
        jq -e --arg app "$1" '.. | objects | select(.type? == "con" or .type? == "floating_con")
            | select(.app_id == $app or .window_properties.class == $app)' >/dev/null
}

# sway_has_window_titled TITLE: a window with exactly this title is mapped.
sway_has_window_titled() {
    "${E2E_AS_USER[@]}" swaymsg -s "$SWAYSOCK" -t get_tree -r |
        jq -e --arg title "$1" '.. | objects | select((.type? == "con" or .type? == "floating_con") and .name? == $title)' >/dev/null
}

# start_foot: a foot terminal (a native Wayland client), focused.
start_foot() {
    "${E2E_AS_USER[@]}" foot --app-id stamplet-test-foot sh -c 'sleep 100000' \
        >"$E2E_TMP/foot.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 20 sway_has_window stamplet-test-foot ||
        fail "foot did not open a window: $(grep -v '^info' "$E2E_TMP/foot.log" | tail -n 3)"
    focus_window stamplet-test-foot
}

# start_xterm: an xterm (an X11 client through Xwayland), focused.
start_xterm() {
    "${E2E_AS_USER[@]}" xterm -class StampletTestXterm -e sh -c 'sleep 100000' \
        >"$E2E_TMP/xterm.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 20 sway_has_window StampletTestXterm || fail "xterm did not open a window"
    focus_window StampletTestXterm
}

# focus_window APP: gives APP's window the focus and waits until sway reports it.
focus_window() {
    sway_cmd "[app_id=\"^$1\$\"] focus" 2>/dev/null || sway_cmd "[class=\"^$1\$\"] focus" || true
    wait_for 10 sway_focused_is "$1" || fail "$1 did not get the focus"
}

# wayland_clipboard_is TEXT: a Wayland client pasting now gets exactly TEXT.
wayland_clipboard_is() {
    [ "$(timeout 5 "${E2E_AS_USER[@]}" wl-paste --no-newline 2>/dev/null)" = "$1" ]
}

# wl_copy TEXT: copies TEXT from a Wayland client, as wl-copy does; returns once it owns the
# clipboard.
wl_copy() {
    printf '%s' "$1" | "${E2E_AS_USER[@]}" wl-copy 2>>"$E2E_TMP/wl-copy.log"
    wait_for 20 wayland_clipboard_is "$1" || fail "wl-copy did not take the clipboard"
}

# sway_require_virtual_pointer: skips (77) unless the virtual_pointer test tool was built (it
# needs libwayland-dev); sets VIRTUAL_POINTER_BIN. Call before start_sway.
sway_require_virtual_pointer() {
    VIRTUAL_POINTER_BIN="${STAMPLET_BUILD_DIR:?}/tests/virtual_pointer"
    [ -x "$VIRTUAL_POINTER_BIN" ] ||
        skip "the virtual_pointer test tool is not built (it needs libwayland-dev)"
}

# start_virtual_pointer: gives the seat a pointer, which headless sway has none of, and puts it
# in the middle of the first output. pointer_do drives it. Call after start_sway.
start_virtual_pointer() {
    coproc VIRTUAL_POINTER {
        exec "${E2E_AS_USER[@]}" "$VIRTUAL_POINTER_BIN" "$SWAY_LAYOUT_WIDTH" 800 \
            2>>"$E2E_TMP/virtual-pointer.log"
    }
    E2E_PIDS+=("$VIRTUAL_POINTER_PID")
    pointer_do move 640 400 ||
        fail "the virtual pointer did not start: $(tail -n 3 "$E2E_TMP/virtual-pointer.log")"
}

# pointer_do COMMAND: "move X Y", "press" or "release" (the left button), through the virtual
# pointer; returns once sway has handled it, with POINTER_SENT_AT set to the CLOCK_MONOTONIC
# milliseconds at which it was sent.
pointer_do() {
    local reply
    echo "$*" >&"${VIRTUAL_POINTER[1]}"
    IFS= read -r -t 10 reply <&"${VIRTUAL_POINTER[0]}" || return 1
    [ "${reply%% *}" = ok ] || return 1
    # shellcheck disable=SC2034 # read by the scripts that source this file
    POINTER_SENT_AT=${reply#ok }
}

# pointer_click X Y [COUNT]: COUNT left clicks (default 1) at (X, Y), as one multiple click.
pointer_click() {
    local i
    pointer_do move "$1" "$2" || return 1
    for ((i = 0; i < ${3:-1}; i++)); do
        pointer_do press && pointer_do release || return 1
    done
}

# pointer_drag X1 Y1 X2 Y2: a left-button drag from (X1, Y1) to (X2, Y2) in a few steps.
pointer_drag() {
    pointer_do move "$1" "$2" && pointer_do press || return 1
    pointer_do move $((($1 + $3) / 2)) $((($2 + $4) / 2)) && pointer_do move "$3" "$4" &&
        pointer_do release
}

# start_foot_showing TEXT: foot filling the output, without padding and in a 12 pt monospace
# font, showing TEXT on its first row at the top of the screen (about 10 pixels a character).
start_foot_showing() {
    "${E2E_AS_USER[@]}" foot --app-id stamplet-test-foot --fullscreen -o pad=0x0 \
        -o font=monospace:size=12 sh -c "printf '%s' '$1'; exec sleep 600" \
        >"$E2E_TMP/foot.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 20 sway_has_window stamplet-test-foot || fail "foot did not open a window"
}

# drag_first_word: a drag over the first ten characters of foot's first row. foot sets the
# primary selection at the release.
drag_first_word() {
    pointer_drag 1 8 95 8
}

# The selection tooltip's pill for 1700000000: Stamplet's window on Xwayland named after the ISO
# text, mapped.
SWAY_PILL_TEXT=2023-11-14T22:13:20Z
sway_pill_window() {
    "${E2E_AS_USER[@]}" xdotool search --onlyvisible --name "^${SWAY_PILL_TEXT}\$" 2>/dev/null |
        head -n1
}
sway_pill_is_visible() { [ -n "$(sway_pill_window)" ]; }
sway_pill_is_hidden() { ! sway_pill_is_visible; }

# wayland_primary_is TEXT: a Wayland client pasting the primary selection now gets exactly TEXT.
wayland_primary_is() {
    [ "$(timeout 5 "${E2E_AS_USER[@]}" wl-paste --primary --no-newline 2>/dev/null)" = "$1" ]
}

# wl_copy_primary TEXT: another client takes the primary selection with TEXT.
wl_copy_primary() {
    printf '%s' "$1" | "${E2E_AS_USER[@]}" wl-copy --primary 2>>"$E2E_TMP/wl-copy.log"
}
