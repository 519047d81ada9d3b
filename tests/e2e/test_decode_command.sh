#!/usr/bin/env bash
# `stamplet decode` through the real binary and real file descriptors: arguments, standard input
# with awkward bytes, exit statuses, many lines, and answers that arrive while input is still open.
source "$(dirname "$0")/lib.sh"

out="$E2E_TMP/out"
err="$E2E_TMP/err"

# Arguments: one line each; an unrecognised one gives an empty line and exit status 1.
status=0
"$STAMPLET_BIN" decode 1700000000 nonsense 01hf7yat00abcdefghjkmnpqrs >"$out" 2>"$err" || status=$?
[ "$status" -eq 1 ] || fail "decode with an unrecognised text exited with $status, not 1"
printf '2023-11-14T22:13:20Z\n\n2023-11-14T22:13:20.000Z\n' | cmp -s - "$out" ||
    fail "decode of arguments printed: $(cat -A "$out")"
[ ! -s "$err" ] || fail "decode wrote to standard error: $(cat "$err")"

# Standard input: CRLF endings, a NUL, invalid UTF-8 and a last line without LF.
status=0
printf '1700000000\r\n17\0000000000\n\xff\xfe\n 2160495055107 ' |
    "$STAMPLET_BIN" decode >"$out" 2>"$err" || status=$?
[ "$status" -eq 1 ] || fail "decode of standard input exited with $status, not 1"
printf '2023-11-14T22:13:20Z\n\n\n2038-06-18T17:30:55.107Z\n' | cmp -s - "$out" ||
    fail "decode of standard input printed: $(cat -A "$out")"

# All recognised: exit status 0.
printf '1700000000\n018bcfe5-6800-7abc-8def-0123456789ab\n' | "$STAMPLET_BIN" decode >"$out" ||
    fail "decode of recognised lines did not exit with 0"

# Usage errors: exit status 2, nothing on standard output, one line on standard error.
for args in "frobnicate" "--frobnicate" "decode --frobnicate"; do
    status=0
    # shellcheck disable=SC2086 # the words are the arguments
    "$STAMPLET_BIN" $args >"$out" 2>"$err" </dev/null || status=$?
    [ "$status" -eq 2 ] || fail "'stamplet $args' exited with $status, not 2"
    [ ! -s "$out" ] || fail "'stamplet $args' wrote to standard output"
    [ "$(wc -l <"$err")" -eq 1 ] || fail "'stamplet $args' did not write one line: $(cat "$err")"
done

"$STAMPLET_BIN" --version | grep -Eq '^stamplet [0-9]+\.[0-9]+\.[0-9]+$' ||
    fail "--version printed something else"
"$STAMPLET_BIN" decode --version | grep -Eq '^stamplet [0-9]+\.[0-9]+\.[0-9]+$' ||
    fail "decode --version printed something else"
"$STAMPLET_BIN" --help | grep -q 'decode \[OPTION...\] \[TEXT...\]' ||
    fail "--help does not describe decode"

# An output that cannot be written: exit status 2 and the reason, for every command that writes.
for args in "--help" "--version" "decode --help" "decode 1700000000"; do
    status=0
    # shellcheck disable=SC2086 # the words are the arguments
    "$STAMPLET_BIN" $args >/dev/full 2>"$err" || status=$?
    [ "$status" -eq 2 ] || fail "'stamplet $args' into a full disk exited with $status, not 2"
    grep -qx 'stamplet: cannot write the output: No space left on device' "$err" ||
        fail "'stamplet $args' into a full disk said: $(cat "$err")"
    status=0
    # shellcheck disable=SC2086
    "$STAMPLET_BIN" $args >&- 2>"$err" || status=$?
    [ "$status" -eq 2 ] || fail "'stamplet $args' into a closed output exited with $status, not 2"
    grep -qx 'stamplet: cannot write the output: Bad file descriptor' "$err" ||
        fail "'stamplet $args' into a closed output said: $(cat "$err")"
done
status=0
seq 1700000000 1700300000 | "$STAMPLET_BIN" decode >/dev/full 2>"$err" || status=$?
{ [ "$status" -eq 2 ] && [ "$(wc -l <"$err")" -eq 1 ]; } ||
    fail "decode of many lines into a full disk exited with $status and said: $(cat "$err")"

# A reader that stops early ends decode by SIGPIPE, without a message, as it ends cat. (env
# gives decode the default action for SIGPIPE, whatever the test's own parent ignores.)
set +e
seq 1700000000 1700300000 | env --default-signal=PIPE "$STAMPLET_BIN" decode 2>"$err" |
    head -n 1 >"$out"
statuses=("${PIPESTATUS[@]}")
set -e
[ "${statuses[1]}" -eq $((128 + 13)) ] || fail "decode into an early-closing head exited with ${statuses[1]}, not by SIGPIPE"
[ ! -s "$err" ] || fail "decode into an early-closing head said: $(cat "$err")"
[ "$(cat "$out")" = 2023-11-14T22:13:20Z ] || fail "head got another first line"

# Lines far longer than anything recognisable are read through without being kept: memory
# stays small, a value padded with 100 MB of whitespace is still recognised, 100 MB of text is
# not, and the lines after them still are.
if [ -x /usr/bin/time ]; then
    status=0
    {
        head -c 100000000 /dev/zero | tr '\0' ' '
        printf '1700000000\n'
        head -c 100000000 /dev/zero | tr '\0' 'x'
        printf '\n1700000000\n'
    } | /usr/bin/time -f '%M' -o "$E2E_TMP/peak-kb" "$STAMPLET_BIN" decode >"$out" || status=$?
    [ "$status" -eq 1 ] || fail "decode of two 100 MB lines exited with $status, not 1"
    printf '2023-11-14T22:13:20Z\n\n2023-11-14T22:13:20Z\n' | cmp -s - "$out" ||
        fail "decode of two 100 MB lines printed: $(head -c 200 "$out" | cat -A)"
    peak_kb=$(tail -n 1 "$E2E_TMP/peak-kb")
    [ "$peak_kb" -lt 100000 ] || fail "decode of two 100 MB lines peaked at $peak_kb KB"
fi

# Many lines through a pipe: one answer per line, in order.
seq 1700000000 1700199999 | "$STAMPLET_BIN" decode >"$out" || fail "decode of 200000 lines failed"
[ "$(wc -l <"$out")" -eq 200000 ] || fail "decode of 200000 lines gave $(wc -l <"$out") lines"
[ "$(tail -n 1 "$out")" = "2023-11-17T05:46:39Z" ] || fail "last answer was $(tail -n 1 "$out")"

# Answers come while the input is still open, so decode can sit at the end of a slow pipe.
fifo="$E2E_TMP/fifo"
mkfifo "$fifo"
"$STAMPLET_BIN" decode <"$fifo" >"$out" &
E2E_PIDS+=($!)
exec 3>"$fifo"
printf '1700000000\n' >&3
wait_for 20 grep -q '2023-11-14T22:13:20Z' "$out" || fail "no answer while the input stayed open"
exec 3>&-

echo "PASS"
