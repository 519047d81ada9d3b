# Helpers for the end-to-end tests of the StatusNotifierItem tray item. Source after lib.sh.

: "${STAMPLET_BUILD_DIR:?STAMPLET_BUILD_DIR must point at the build directory}"
SNI_WATCHER_BIN="$STAMPLET_BUILD_DIR/tests/sni_test_watcher"
require_tools busctl jq
SNI_INTERFACE=org.kde.StatusNotifierItem
MENU_INTERFACE=com.canonical.dbusmenu

# start_watcher: runs our small StatusNotifierWatcher; WATCHER_PID and WATCHER_LOG name it.
WATCHER_RUNS=0
start_watcher() {
    WATCHER_RUNS=$((WATCHER_RUNS + 1))
    WATCHER_LOG="$E2E_TMP/watcher.$WATCHER_RUNS.log"
    "${E2E_AS_USER[@]}" "$SNI_WATCHER_BIN" >"$WATCHER_LOG" 2>&1 &
    WATCHER_PID=$!
    E2E_PIDS+=("$WATCHER_PID")
    wait_for 20 grep -q '^watching$' "$WATCHER_LOG" || fail "the StatusNotifierWatcher did not start"
}

stop_watcher() {
    kill "$WATCHER_PID"
    wait "$WATCHER_PID" 2>/dev/null || true
}

# wait_for_item: waits until Stamplet registered with the running watcher; ITEM is its bus name.
wait_for_item() {
    wait_for 20 grep -q "^registered [^ ]*/StatusNotifierItem $STAMPLET_PID\$" "$WATCHER_LOG" ||
        fail "Stamplet did not register its StatusNotifierItem"
    ITEM=$(sed -n "s|^registered \([^ ]*\)/StatusNotifierItem $STAMPLET_PID\$|\1|p" "$WATCHER_LOG" |
        tail -n1)
}

# item_property NAME: the property's value as JSON.
item_property() {
    "${E2E_AS_USER[@]}" busctl --user --json=short get-property "$ITEM" /StatusNotifierItem "$SNI_INTERFACE" "$1" |
        jq -c .data
}

label_is() {
    [ "$(item_property XAyatanaLabel | jq -r .)" = "$1" ]
}

# label_reads TEXT: the label shows TEXT, maybe padded to keep the item's width.
label_reads() {
    [ "$(item_property XAyatanaLabel | jq -r . | without_padding)" = "$1" ]
}

# The tooltip is (icon name, pixmaps, title, description); its title carries the text.
tooltip_title_is() {
    [ "$(item_property ToolTip | jq -r '.[2]')" = "$1" ]
}

# call_item METHOD SIGNATURE ARGS...
call_item() {
    local method=$1
    shift
    "${E2E_AS_USER[@]}" busctl --user call "$ITEM" /StatusNotifierItem "$SNI_INTERFACE" "$method" "$@"
}

# call_menu METHOD SIGNATURE ARGS...: prints the reply as JSON.
call_menu() {
    local method=$1
    shift
    "${E2E_AS_USER[@]}" busctl --user --json=short call "$ITEM" /MenuBar "$MENU_INTERFACE" "$method" "$@"
}

# menu_summary: one line per menu item: id, type or label, toggle type and state, as the
# panel reads them.
menu_summary() {
    call_menu GetLayout iias -- 0 -1 0 | jq -r '
        .data[1][2][] | .data | [(.[0] | tostring),
            (.[1].type.data // "standard"), (.[1].label.data // "-"),
            (.[1]["toggle-type"].data // "-"), ((.[1]["toggle-state"].data // "-") | tostring)]
        | join("|")'
}
