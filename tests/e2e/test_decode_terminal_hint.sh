#!/usr/bin/env bash
# `stamplet decode` reading from a terminal says on standard error how to end the input; from a
# pipe or a file it says nothing. `script` gives it a terminal.
source "$(dirname "$0")/lib.sh"
require_tools script timeout

hint='stamplet decode: type one text per line; press Ctrl+D at the start of a line to end'
out="$E2E_TMP/out"
err="$E2E_TMP/err"

# On a terminal: the hint, then the answer to a typed line; Ctrl+D ends it. The terminal shows
# standard error and standard output together, and echoes what is typed.
status=0
printf '1700000000\n\004' |
    timeout 60 script -qefc "$STAMPLET_BIN decode" /dev/null >"$out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "decode on a terminal exited with $status: $(cat -A "$out")"
[ "$(grep -c "^$hint" "$out")" -eq 1 ] || fail "decode on a terminal did not say once how to end: $(cat -A "$out")"
grep -q '^2023-11-14T22:13:20Z' "$out" || fail "decode on a terminal did not answer: $(cat -A "$out")"
# The hint comes before any answer.
[ "$(grep -n "^$hint" "$out" | cut -d: -f1)" -lt "$(grep -n '^2023-11-14T22:13:20Z' "$out" | cut -d: -f1)" ] ||
    fail "the hint came after the answer: $(cat -A "$out")"

# With texts as arguments, on a terminal too: no hint.
status=0
timeout 60 script -qefc "$STAMPLET_BIN decode 1700000000" /dev/null </dev/null >"$out" 2>&1 || status=$?
grep -q "$hint" "$out" && fail "decode with arguments gave the hint: $(cat -A "$out")"

# From a pipe and from a file: nothing on standard error.
printf '1700000000\n' | "$STAMPLET_BIN" decode >"$out" 2>"$err" || fail "decode from a pipe failed"
[ ! -s "$err" ] || fail "decode from a pipe wrote to standard error: $(cat "$err")"
printf '1700000000\n' >"$E2E_TMP/in"
"$STAMPLET_BIN" decode <"$E2E_TMP/in" >"$out" 2>"$err" || fail "decode from a file failed"
[ ! -s "$err" ] || fail "decode from a file wrote to standard error: $(cat "$err")"
