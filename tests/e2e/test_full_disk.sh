#!/usr/bin/env bash
# A full disk or an unusable autostart folder: "Launch at login" keeps the previous state (no
# entry, or the old one byte for byte, never an empty one) and tells the user in a message box.
# The configuration folder is a small tmpfs, filled up, in a mount namespace of the test's own,
# so nothing outside the test sees it.
if [ -z "${STAMPLET_IN_MOUNT_NAMESPACE:-}" ]; then
    namespace=(unshare --mount)
    [ "$(id -u)" = 0 ] || namespace=(unshare --mount --map-root-user)
    if ! "${namespace[@]}" true 2>/dev/null; then
        echo "SKIP: no mount namespace here (needs root or user namespaces)" >&2
        exit 77
    fi
    STAMPLET_IN_MOUNT_NAMESPACE=1 exec "${namespace[@]}" bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

mount -t tmpfs -o size=256k,mode=700 tmpfs "$XDG_CONFIG_HOME" || fail "cannot mount a tmpfs"
trap 'umount --lazy "$XDG_CONFIG_HOME" 2>/dev/null || true; e2e_cleanup' EXIT
autostart="$XDG_CONFIG_HOME/autostart"
entry="$autostart/stamplet.desktop"
mkdir "$autostart"
fill_disk() {
    dd if=/dev/zero of="$XDG_CONFIG_HOME/filler" bs=4k >/dev/null 2>&1 || true
    # tmpfs may keep a few bytes for a short file; take those as well.
    while printf x >>"$XDG_CONFIG_HOME/filler" 2>/dev/null; do :; done
}

start_xvfb
start_tray
start_stamplet
wait_for_tray_icon

problem_box() {
    xdotool search --all --onlyvisible --pid "$STAMPLET_PID" --name '^Stamplet$' 2>/dev/null | head -n1
}
problem_box_shown() { [ -n "$(problem_box)" ]; }

# toggle_and_expect_refusal CASE: "Launch at login" fails, the user is told, and the box goes
# away with Return.
toggle_and_expect_refusal() {
    choose_menu_item Up Up Up Up # "Launch at login"
    wait_for 10 problem_box_shown || fail "$1: no message box told the user"
    xdotool windowfocus --sync "$(problem_box)" key Return
    wait_for 10 eval '! problem_box_shown' || fail "$1: the message box stayed"
    kill -0 "$STAMPLET_PID" || fail "$1: Stamplet ended"
    if [ -d "$autostart" ] && find "$autostart" -mindepth 1 -maxdepth 1 -name '[!.]*' ! -name stamplet.desktop | grep .; then
        fail "$1: a temporary file was left behind"
    fi
    echo "ok: $1"
}

# A full disk with no entry: still no entry.
fill_disk
toggle_and_expect_refusal "full disk, no entry"
[ ! -e "$entry" ] || fail "a failed write left an entry of $(stat -c %s "$entry") bytes"

# A full disk with an entry the desktop switched off (Hidden=true), which the toggle rewrites:
# the old entry stays as it was.
rm "$XDG_CONFIG_HOME/filler"
printf '[Desktop Entry]\nType=Application\nName=Stamplet\nExec=/old/stamplet\nHidden=true\n' >"$entry"
cp "$entry" "$E2E_TMP/old-entry"
fill_disk
toggle_and_expect_refusal "full disk, switched-off entry"
cmp -s "$entry" "$E2E_TMP/old-entry" || fail "the old entry changed: $(cat "$entry")"

# Room again: the toggle works.
rm "$XDG_CONFIG_HOME/filler"
choose_menu_item Up Up Up Up # "Launch at login"
wait_for 10 grep -qx "Exec=$STAMPLET_BIN" "$entry" || fail "with room again no entry was written"
problem_box_shown && fail "a message box came after a toggle that worked"

# An autostart "folder" that is a file.
rm -rf "$autostart"
: >"$autostart"
toggle_and_expect_refusal "autostart is a file"
{ [ -f "$autostart" ] && [ ! -s "$autostart" ]; } || fail "the file in the way was changed"
echo "PASS"
