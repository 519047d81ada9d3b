# Shared helpers for the end-to-end tests. Source it from a test script:
#   source "$(dirname "$0")/lib.sh"
# Every test gets its own HOME, XDG directories and X display, so it never touches the user's
# own settings and tests can run side by side.
set -euo pipefail

: "${STAMPLET_BIN:?STAMPLET_BIN must point at the built stamplet binary}"

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/stamplet-e2e.XXXXXX")
export HOME="$E2E_TMP/home"
export XDG_CONFIG_HOME="$E2E_TMP/config"
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
export XDG_CACHE_HOME="$E2E_TMP/cache"
export XDG_DATA_HOME="$E2E_TMP/data"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
# The session type and desktop decide how Stamplet watches the mouse; a test sets them itself.
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_CURRENT_DESKTOP
export QT_QPA_PLATFORM=xcb
# The tests read the program's English texts, whatever language the machine speaks; a test of
# another language sets it for the program it starts.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
# Qt and fontconfig keep caches that LeakSanitizer reports at exit; leaks are checked in the
# unit tests, not here.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

E2E_PIDS=()
# A prefix that runs a command as the test's user. Empty: as whoever runs the test. sway_lib.sh
# sets it when the test runs as root, since compositors refuse to run as root.
E2E_AS_USER=()

# require_tools TOOL...: skips the test (exit status 77, which CTest reports as skipped) when a
# program it needs is not installed; scripts/install-deps.sh --test installs all of them.
require_tools() {
    local tool missing=()
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    if ((${#missing[@]} > 0)); then
        echo "SKIP: not installed: ${missing[*]}" >&2
        exit 77
    fi
}

e2e_cleanup() {
    local status=$? pid
    if ((status != 0 && status != 77)); then
        report_stamplet_state
    fi
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${E2E_PIDS[i]}
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${E2E_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# report_stamplet_state: after a failure, says whether the program is still running and what it
# printed on standard error (its own messages only: it never prints clipboard contents), since a
# crash shows up in a test only as a condition that is never met.
report_stamplet_state() {
    [ -n "${STAMPLET_PID:-}" ] || return 0
    if kill -0 "$STAMPLET_PID" 2>/dev/null; then
        echo "stamplet (pid $STAMPLET_PID) is still running" >&2
    else
        local exit_status=0
        wait "$STAMPLET_PID" 2>/dev/null || exit_status=$?
        # 127: the test has already collected the status.
        if ((exit_status == 127)); then
            echo "stamplet (pid $STAMPLET_PID) has ended" >&2
        else
            echo "stamplet (pid $STAMPLET_PID) has ended with status $exit_status" >&2
        fi
    fi
    if [ -s "$E2E_TMP/stamplet.err" ]; then
        echo "--- the last lines stamplet printed on standard error:" >&2
        tail -n 40 "$E2E_TMP/stamplet.err" >&2
    fi
}

fail() {
    # Inside wait_for standard error goes nowhere; the reason for a failure must still be seen.
    if [ -n "${E2E_TEST_STDERR:-}" ]; then
        exec 2>&"$E2E_TEST_STDERR"
    fi
    echo "FAIL: $*" >&2
    exit 1
}

# now_ms: the time in milliseconds. ($SECONDS counts whole seconds, which would cut a short
# deadline to anything between no time and the full one.)
now_ms() {
    local now=${EPOCHREALTIME/[.,]/}
    echo $((now / 1000))
}

# wait_for SECONDS COMMAND...: polls COMMAND until it succeeds or the deadline passes. The
# deadline is a ceiling for a loaded machine and a sanitizer build, not the expected time. The
# command's own output is hidden; a fail() inside it still reports.
wait_for() {
    local seconds=$1
    shift
    local deadline=$(($(now_ms) + seconds * 1000)) result=0 outermost=0
    if [ -z "${E2E_TEST_STDERR:-}" ]; then
        exec {E2E_TEST_STDERR}>&2
        outermost=1
    fi
    until "$@" >/dev/null 2>&1; do
        if (($(now_ms) >= deadline)); then
            result=1
            break
        fi
        sleep 0.05
    done
    if ((outermost)); then
        exec {E2E_TEST_STDERR}>&-
        unset E2E_TEST_STDERR
    fi
    return "$result"
}

# start_xvfb [WxHxD]: starts a private X server and exports DISPLAY.
start_xvfb() {
    # Every test on a display looks at it and drives it with these.
    require_tools Xvfb xdpyinfo xdotool xwininfo xprop xclip timeout
    local geometry=${1:-1280x800x24}
    local fd_file="$E2E_TMP/display"
    # -noreset: otherwise the server resets when its first client (xdpyinfo below) leaves, and a
    # client connecting at that moment is refused.
    Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset 3>"$fd_file" 2>"$E2E_TMP/xvfb.log" &
    E2E_PIDS+=($!)
    wait_for 20 test -s "$fd_file" || fail "Xvfb did not start"
    DISPLAY=":$(head -n1 "$fd_file")"
    export DISPLAY
    wait_for 20 xdpyinfo || fail "Xvfb did not answer"
}

# start_tray: starts an XEmbed system tray on the display.
start_tray() {
    require_tools trayer
    trayer --edge top --align right --widthtype pixel --width 200 --height 32 \
        --transparent false --tint 0x303030 --expand true >"$E2E_TMP/trayer.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 20 tray_is_up || fail "trayer did not take the system tray selection"
}

tray_is_up() {
    xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 || true
    local owner
    owner=$(xdotool search --classname trayer 2>/dev/null | head -n1)
    [ -n "$owner" ]
}

# start_session_bus: a private D-Bus session bus for this test.
start_session_bus() {
    require_tools dbus-launch dbus-daemon
    eval "$(dbus-launch --sh-syntax)"
    E2E_PIDS+=("$DBUS_SESSION_BUS_PID")
    export DBUS_SESSION_BUS_ADDRESS
}

# start_stamplet [ARGS...]: starts the program in the background; STAMPLET_PID holds its pid.
start_stamplet() {
    "${E2E_AS_USER[@]}" "$STAMPLET_BIN" "$@" >"$E2E_TMP/stamplet.out" 2>"$E2E_TMP/stamplet.err" &
    STAMPLET_PID=$!
    E2E_PIDS+=("$STAMPLET_PID")
}

# clipboard_is TEXT: the CLIPBOARD selection holds exactly TEXT.
clipboard_is() {
    [ "$(timeout 5 "${E2E_AS_USER[@]}" xclip -o -selection clipboard 2>/dev/null)" = "$1" ]
}

# copy_text TEXT: puts TEXT on the clipboard like another application would. A clipboard
# manager still starting up (GNOME Shell's takes the clipboard over from its owner) can leave
# the clipboard without the text and xclip gone; the text is then copied again, as a user would.
copy_text() {
    local deadline=$(($(now_ms) + 30000)) copier copies=0
    start_copier() {
        printf '%s' "$1" | "${E2E_AS_USER[@]}" xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
        copier=$!
        E2E_PIDS+=("$copier")
        copies=$((copies + 1))
    }
    start_copier "$1"
    until clipboard_is "$1"; do
        (($(now_ms) < deadline)) || fail "the clipboard did not take the text in $copies copies"
        kill -0 "$copier" 2>/dev/null || start_copier "$1"
        sleep 0.05
    done
}

# wait_status PID: waits for PID, a child of this shell, and sets EXIT_STATUS to its exit
# status. (Not usable inside $(...): a subshell cannot wait for its parent's children.)
# shellcheck disable=SC2034 # EXIT_STATUS is read by the tests that source this file
wait_status() {
    EXIT_STATUS=0
    wait "$1" || EXIT_STATUS=$?
}

# tray_icon_center: prints "X Y", the centre of Stamplet's icon in the XEmbed tray: a small
# window of the program that is shown and embedded, that is, not a child of the root window as
# the program's own small windows (a tooltip) are.
tray_icon_center() {
    local id info x y w h
    for id in $(xdotool search --classname '^stamplet$' 2>/dev/null); do
        info=$(xwininfo -stats -tree -id "$id" 2>/dev/null) || continue
        grep -q 'Map State: IsViewable' <<<"$info" || continue
        grep -q 'Parent window id: .*(the root window)' <<<"$info" && continue
        x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
        y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
        w=$(awk '/Width:/ {print $2}' <<<"$info")
        h=$(awk '/Height:/ {print $2}' <<<"$info")
        if ((w <= 64 && h <= 64)); then
            echo "$((x + w / 2)) $((y + h / 2))"
            return 0
        fi
    done
    return 1
}

# click_tray_icon BUTTON: clicks Stamplet's tray icon with mouse button 1, 2 or 3; fails (for
# the caller's wait_for to try again) while no icon is shown.
click_tray_icon() {
    local position
    position=$(tray_icon_center) || return 1
    # shellcheck disable=SC2086
    xdotool mousemove $position click "$1"
}

# wait_for_tray_icon: waits until the icon is embedded in the tray.
wait_for_tray_icon() {
    wait_for 20 tray_icon_center || fail "Stamplet's icon did not appear in the tray"
}

# menu_is_open: a Stamplet popup menu is on screen: an override-redirect window of the program
# taller than the tray icon and the tooltip pill (the settings window is managed, not
# override-redirect).
menu_is_open() {
    local id
    for id in $(xdotool search --onlyvisible --classname '^stamplet$' 2>/dev/null); do
        is_popup_window "$id" && return 0
    done
    return 1
}

# is_popup_window ID: the window is large and override-redirect, as a menu is (see menu_is_open).
is_popup_window() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Width:/ {w = $2} /Height:/ {h = $2} /Override Redirect State: yes/ {o = 1}
        /Map State: IsViewable/ {v = 1}
        END {exit !(v && o && w > 100 && h > 60)}'
}

# menu_has_keyboard: an open menu of the program has the keyboard focus, so keys sent now reach
# it. The program maps the menu a moment before it takes the focus; keys in between are lost.
menu_has_keyboard() {
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
    xdotool search --onlyvisible --classname '^stamplet$' 2>/dev/null | grep -qx "$focus" &&
        is_popup_window "$focus"
}

# choose_menu_item KEYS...: opens the tray menu with a right click and picks an item by keys
# (Down selects from the top, Up from the bottom).
choose_menu_item() {
    open_tray_menu
    xdotool key "$@" Return || fail "xdotool could not press $* Return"
}

# open_tray_menu: right-clicks the tray icon until its menu is open and takes keys. A click that
# lands while the icon is still being embedded, or while a closing menu still holds the pointer,
# is lost.
open_tray_menu() {
    try_open_tray_menu() {
        menu_is_open && return 0
        click_tray_icon 3
        wait_for 20 menu_is_open
    }
    wait_for 30 try_open_tray_menu || fail "the tray menu did not open"
    wait_for 30 menu_has_keyboard || fail "the tray menu did not take the keyboard focus"
}

# process_is_gone PID
process_is_gone() {
    ! kill -0 "$1" 2>/dev/null
}

menu_is_closed() {
    ! menu_is_open
}

# tray_click_copies TEXT: one left click on the tray icon left exactly TEXT on the clipboard.
# Used with wait_for, since a click copies only once the value has reached the title.
tray_click_copies() {
    click_tray_icon 1
    clipboard_is "$1"
}

# watcher_lists_stamplet: the panel's StatusNotifierWatcher lists an item of Stamplet's process;
# sets STAMPLET_ITEM_ID to the watcher's name for it ("<unique bus name>/StatusNotifierItem", or
# with "@" in GNOME's AppIndicator extension).
watcher_lists_stamplet() {
    local names items name
    names=$(busctl --user --json=short list | jq -r --argjson pid "$STAMPLET_PID" \
        '.[] | select(.pid == $pid and (.name | startswith(":"))) | .name')
    items=$(busctl --user --json=short get-property org.kde.StatusNotifierWatcher \
        /StatusNotifierWatcher org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems |
        jq -r '.data[]')
    for name in $names; do
        # shellcheck disable=SC2034 # read by the tests that source this file
        STAMPLET_ITEM_ID=$(grep -m1 -E "^${name//./\\.}[@/]" <<<"$items") && return 0
    done
    return 1
}

# without_padding: the text on standard input without the blank space a label is padded with
# (spaces, figure, thin and hair spaces at its end).
without_padding() {
    sed -E 's/( |\xe2\x80\x87|\xe2\x80\x89|\xe2\x80\x8a)+$//'
}

# without_svg_loader: GTK programs started from here on load images through gdk-pixbuf's list
# of loaders without its SVG loader (librsvg2-common), as on a minimal install, whether or not
# this machine has it. A panel then draws Stamplet's icons only from their PNGs.
without_svg_loader() {
    local caches=(/usr/lib/*/gdk-pixbuf-2.0/2.10.0/loaders.cache)
    local cache=${caches[0]}
    [ -e "$cache" ] || return 0
    # One loader a paragraph, the path of its module first.
    awk -v RS= -v ORS='\n\n' '!/libpixbufloader-svg\.so/' "$cache" >"$E2E_TMP/loaders.cache"
    export GDK_PIXBUF_MODULE_FILE=$E2E_TMP/loaders.cache
}

# skip REASON: ends the test as skipped (CTest's SKIP_RETURN_CODE), for a tool that is missing.
skip() {
    echo "SKIP: $*"
    exit 77
}
