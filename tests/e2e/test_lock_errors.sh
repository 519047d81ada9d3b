#!/usr/bin/env bash
# A runtime directory where the single-instance lock cannot be made (missing, not a folder,
# read-only, no permission) is not "already running": Stamplet says so in one line on stderr,
# shows no alert, and runs without the check for another copy.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_tray

alert_is_shown() {
    xdotool search --all --onlyvisible --pid "$STAMPLET_PID" --name '^Stamplet$' >/dev/null 2>&1
}

# expect_runs_without_lock CASE REASON COMMAND...: COMMAND starts Stamplet with an unusable
# runtime directory; it must say REASON once, show its tray icon and no alert, and end with 0.
expect_runs_without_lock() {
    local case=$1 reason=$2
    shift 2
    "$@" >"$E2E_TMP/stamplet.out" 2>"$E2E_TMP/stamplet.err" &
    STAMPLET_PID=$!
    E2E_PIDS+=("$STAMPLET_PID")
    wait_for_tray_icon
    alert_is_shown && fail "$case: the already-running alert was shown"
    local said
    said=$(grep -c "^stamplet: cannot use the lock file .*: $reason; running without the check for another copy$" \
        "$E2E_TMP/stamplet.err" || true)
    [ "$said" = 1 ] || fail "$case: stderr was: $(cat "$E2E_TMP/stamplet.err")"
    grep -q 'already running' "$E2E_TMP/stamplet.err" && fail "$case: it said it was already running"
    kill -TERM "$STAMPLET_PID"
    wait_for 10 process_is_gone "$STAMPLET_PID" || fail "$case: SIGTERM did not end Stamplet"
    wait_status "$STAMPLET_PID"
    [ "$EXIT_STATUS" = 0 ] || fail "$case: exited with status $EXIT_STATUS"
    echo "ok: $case"
}

# Qt creates a missing runtime directory itself when it can; here it cannot.
missing="$E2E_TMP/no-such-parent/runtime"
expect_runs_without_lock missing 'No such file or directory' \
    env XDG_RUNTIME_DIR="$missing" "$STAMPLET_BIN"

a_file="$E2E_TMP/runtime-file"
: >"$a_file"
expect_runs_without_lock "a file" 'Not a directory' env XDG_RUNTIME_DIR="$a_file" "$STAMPLET_BIN"

# No write permission. Root passes every permission check, so as root the program runs without
# the capabilities that grant that.
no_permission="$E2E_TMP/runtime-r-x"
mkdir -m 500 "$no_permission"
as_plain_user=()
if [ "$(id -u)" = 0 ]; then
    require_tools setpriv
    as_plain_user=(setpriv --bounding-set=-dac_override,-dac_read_search --)
fi
expect_runs_without_lock "no permission" 'Permission denied' \
    env XDG_RUNTIME_DIR="$no_permission" "${as_plain_user[@]}" "$STAMPLET_BIN"

# Read-only: a read-only tmpfs in a mount namespace of the program's own (needs root, or a user
# namespace where the system allows one).
read_only="$E2E_TMP/runtime-ro"
mkdir -m 700 "$read_only"
namespace=(unshare --mount)
[ "$(id -u)" = 0 ] || namespace=(unshare --mount --map-root-user)
if "${namespace[@]}" sh -c "mount -t tmpfs -o ro,size=64k tmpfs '$read_only'" 2>/dev/null; then
    expect_runs_without_lock read-only 'Read-only file system' \
        "${namespace[@]}" sh -c "mount -t tmpfs -o ro,mode=700,size=64k tmpfs '$read_only' &&
            XDG_RUNTIME_DIR='$read_only' exec '$STAMPLET_BIN'"
else
    echo "note: no mount namespace here; the read-only case is left out"
fi
echo "PASS"
