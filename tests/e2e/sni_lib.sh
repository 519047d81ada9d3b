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

# submenu_summary ID: the same for the entries of the submenu with that id.
submenu_summary() {
    call_menu GetLayout iias -- "$1" -1 0 | jq -r '
        .data[1][2][] | .data | [(.[0] | tostring),
            (.[1].type.data // "standard"), (.[1].label.data // "-"),
            (.[1]["toggle-type"].data // "-"), ((.[1]["toggle-state"].data // "-") | tostring)]
        | join("|")'
}

# start_bus_log: records the signals of the item from now on, one JSON object a line, so a test
# can check what the item announced and when, however briefly it showed.
start_bus_log() {
    BUS_LOG="$E2E_TMP/bus.json"
    "${E2E_AS_USER[@]}" busctl --user --json=short monitor \
        --match="type='signal',path='/StatusNotifierItem'" >"$BUS_LOG" 2>"$E2E_TMP/bus-monitor.err" &
    E2E_PIDS+=($!)
    wait_for 20 grep -q 'Monitoring' "$E2E_TMP/bus-monitor.err" || fail "busctl monitor did not start"
}

# announced_labels SINCE_MS: one line for each label the item announced (PropertiesChanged)
# since SINCE_MS (a now_ms time): "MS<tab>TOOLTIP TITLE<tab>LABEL", the label last so that
# without_padding can take its padding off.
announced_labels() {
    jq -R -r --argjson since "$(($1 * 1000))" '
        fromjson? | select(.type == "signal" and .path == "/StatusNotifierItem"
            and .member == "PropertiesChanged" and .["timestamp-realtime"] >= $since)
        | (.["timestamp-realtime"] / 1000 | floor) as $ms | .payload.data
        | select(.[0] == "org.kde.StatusNotifierItem" and (.[1] | has("XAyatanaLabel")))
        | [($ms | tostring), (.[1].ToolTip.data[2] // "-"), .[1].XAyatanaLabel.data]
        | join("\t")' "$BUS_LOG" | without_padding
}

# copy_confirmed SINCE_MS LABEL: since SINCE_MS the item announced the confirmation (label
# " ✓ copied", tooltip title "✓ copied") and after it LABEL again; prints the times of both.
copy_confirmed() {
    announced_labels "$1" | awk -F '\t' -v label="$2" '
        !start && $2 == "✓ copied" && $3 == " ✓ copied" {start = $1; next}
        start && $3 == label {print start, $1; found = 1; exit}
        END {exit !found}'
}
