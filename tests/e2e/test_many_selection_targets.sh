#!/usr/bin/env bash
# An X11 clipboard owner that lists thousands of targets, with its text form last, is read like
# any other: the title shows its timestamp.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sni_lib.sh"
source "$(dirname "$0")/selection_load_lib.sh"

require_tools xclip busctl jq

start_xvfb
start_session_bus
start_watcher
start_stamplet
wait_for_item

for count in 5000 10000; do
    offer_text clipboard "a copy of some prose"
    wait_for 20 label_is "" || fail "a copy of prose did not clear the title"
    start_test_owner clipboard targets "$count" 1700000000
    wait_for 20 label_is " 2023-11-14T22:13:20Z" ||
        fail "an owner listing $count targets was not read: $(item_property XAyatanaLabel)"
    grep -q '^request UTF8_STRING$' "$OWNER_LOG" || fail "the text of $count targets was not asked for"
done
echo "PASS"
