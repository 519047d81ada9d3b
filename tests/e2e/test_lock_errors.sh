#!/usr/bin/env bash
# A runtime directory where the single-instance lock cannot be made (missing, not a folder,
# read-only, no permission), or a lock path that holds something other than a lock file of ours
# (a FIFO, a link to a device, a file we may not open), is not "already running": Stamplet says
# so in exactly one line on stderr, at once, shows no alert, and runs without the check for
# another copy.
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
    { [ "$(wc -l <"$E2E_TMP/stamplet.err")" = 1 ] &&
        grep -q "^stamplet: cannot use the lock file .*: $reason; running without the check for another copy$" \
            "$E2E_TMP/stamplet.err"; } || fail "$case: stderr was: $(cat "$E2E_TMP/stamplet.err")"
    kill -TERM "$STAMPLET_PID"
    wait_for 10 process_is_gone "$STAMPLET_PID" || fail "$case: SIGTERM did not end Stamplet"
    wait_status "$STAMPLET_PID"
    [ "$EXIT_STATUS" = 0 ] || fail "$case: exited with status $EXIT_STATUS"
    echo "ok: $case"
}

# Qt creates a missing runtime directory itself when it can; here it cannot.
no_parent="$E2E_TMP/no-such-parent/runtime"
expect_runs_without_lock missing 'No such file or directory' \
    env XDG_RUNTIME_DIR="$no_parent" "$STAMPLET_BIN"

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
    as_plain_user=(setpriv '--bounding-set=-dac_override,-dac_read_search' --)
fi
expect_runs_without_lock "no permission" 'Permission denied' \
    env XDG_RUNTIME_DIR="$no_permission" "${as_plain_user[@]}" "$STAMPLET_BIN"

# Something else at the lock's path: it is neither opened nor followed, so nothing blocks (a FIFO
# would wait for a writer for ever) or spins (a link to /dev/zero would read zeros for ever).
hostile_runtime() {
    local runtime="$E2E_TMP/runtime-$1"
    mkdir -m 700 "$runtime"
    echo "$runtime"
}
fifo_runtime=$(hostile_runtime fifo)
mkfifo "$fifo_runtime/stamplet.lock"
expect_runs_without_lock "a FIFO" 'it is not a regular file' \
    env XDG_RUNTIME_DIR="$fifo_runtime" "$STAMPLET_BIN"
zero_runtime=$(hostile_runtime zero)
ln -s /dev/zero "$zero_runtime/stamplet.lock"
expect_runs_without_lock "a link to /dev/zero" 'it is a symbolic link' \
    env XDG_RUNTIME_DIR="$zero_runtime" "$STAMPLET_BIN"
# A lock file of ours with mode 000 is no running copy either.
mode_000_runtime=$(hostile_runtime mode-000)
install -m 000 /dev/null "$mode_000_runtime/stamplet.lock"
expect_runs_without_lock "a lock file of mode 000" 'Permission denied' \
    env XDG_RUNTIME_DIR="$mode_000_runtime" "${as_plain_user[@]}" "$STAMPLET_BIN"

# Another user's runtime directory (XDG_RUNTIME_DIR kept through sudo, say): not used, even where
# root could write to it, so that no file of ours there blocks that user's own copy. Only root can
# make a folder of another user.
if [ "$(id -u)" = 0 ]; then
    foreign=$(hostile_runtime foreign)
    chown nobody "$foreign"
    expect_runs_without_lock "another user's runtime directory" 'its folder belongs to another user' \
        env XDG_RUNTIME_DIR="$foreign" "$STAMPLET_BIN"
    [ ! -e "$foreign/stamplet.lock" ] || fail "a lock file was left in another user's folder"
else
    echo "note: not root; the case of another user's runtime directory is left out"
fi

# Without XDG_RUNTIME_DIR the XDG rules name a fallback, and the lock lives in the temporary
# folder under a name of the user's own: nothing to say, and a second copy is still refused.
fallback_tmp="$E2E_TMP/tmp"
mkdir -m 700 "$fallback_tmp"
env -u XDG_RUNTIME_DIR TMPDIR="$fallback_tmp" "$STAMPLET_BIN" >"$E2E_TMP/stamplet.out" 2>"$E2E_TMP/stamplet.err" &
STAMPLET_PID=$!
E2E_PIDS+=("$STAMPLET_PID")
wait_for_tray_icon
[ -f "$fallback_tmp/stamplet-$(id -u).lock" ] || fail "no lock in the temporary folder"
env -u XDG_RUNTIME_DIR TMPDIR="$fallback_tmp" "$STAMPLET_BIN" >/dev/null 2>"$E2E_TMP/second.err" &
second=$!
E2E_PIDS+=("$second")
wait_for 20 grep -q 'already running' "$E2E_TMP/second.err" ||
    fail "without XDG_RUNTIME_DIR a second copy was not refused"
kill -TERM "$second" "$STAMPLET_PID"
wait_for 10 process_is_gone "$STAMPLET_PID" || fail "SIGTERM did not end Stamplet"
[ ! -s "$E2E_TMP/stamplet.err" ] || fail "without XDG_RUNTIME_DIR it said: $(cat "$E2E_TMP/stamplet.err")"
echo "ok: no XDG_RUNTIME_DIR"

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
