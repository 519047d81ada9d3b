#!/usr/bin/env bash
# The program speaks the session's language: with LANG=de_DE.UTF-8 the tray menu that a panel
# reads over the bus (dbusmenu labels), the tooltip's details, the copy's confirmation and the
# settings window are German, from the catalogues in the build tree. The locale need not be
# generated on the machine for that: the language is read from the variables. A language the
# program has no catalogue for, and LANGUAGE in a C locale (as gettext reads it), give English.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sni_lib.sh"

start_xvfb
start_session_bus
start_watcher

# start_in LANGUAGE-VARIABLES...: starts Stamplet with only these of the language variables set.
start_in() {
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" TZ=IST-5:30 "$STAMPLET_BIN" \
        >"$E2E_TMP/stamplet.out" 2>"$E2E_TMP/stamplet.err" &
    STAMPLET_PID=$!
    E2E_PIDS+=("$STAMPLET_PID")
    wait_for_item
}

quit_stamplet() {
    call_menu Event isvu 9 clicked i 0 0 >/dev/null || fail "Event on the quit item failed"
    wait_for 20 process_is_gone "$STAMPLET_PID" || fail "the quit item did not end the program"
    wait_status "$STAMPLET_PID"
    [ "$EXIT_STATUS" = 0 ] || fail "the program exited with status $EXIT_STATUS"
}

# menu_labels: the labels of the menu's items, separators left out, one a line.
menu_labels() {
    call_menu AboutToShow i 0 >/dev/null || fail "AboutToShow failed"
    menu_summary | awk -F '|' '$2 == "standard" {print $3}'
}

# window_titled TITLE: a visible window of the program has this title (its UTF-8 one: WM_NAME
# holds Latin-1, and xdotool's --name does not match "Ü" there).
window_titled() {
    local id
    for id in $(xdotool search --onlyvisible --classname '^stamplet$' 2>/dev/null); do
        [ "$(xprop -id "$id" _NET_WM_NAME 2>/dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ] &&
            return 0
    done
    return 1
}

english_menu="Copy as
Copy current time
Launch at login
Settings…
About Stamplet
Quit Stamplet"

# ---- German
start_in LANG=de_DE.UTF-8
[ "$(menu_labels)" = "Kopieren als
Aktuelle Zeit kopieren
Beim Anmelden starten
Einstellungen…
Über Stamplet
Stamplet beenden" ] || fail "the menu is not German: $(menu_labels)"
# The entries of "Aktuelle Zeit kopieren" (id 2) name their forms in German too.
now_forms=$(submenu_summary 2 | awk -F '|' '{print $3}')
[ "$now_forms" = "Unix-Sekunden
Unix-Millisekunden
ISO-8601 UTC" ] || fail "the current time's forms are not German: $now_forms"

copy_text 1700000000
wait_for 20 label_is " 2023-11-14T22:13:20Z" || fail "the label does not show the copied value"
details=$(item_property ToolTip | jq -r '.[3]')
[ "$(sed -n 1,2p <<<"$details")" = "Art: Unix-Sekunden
Ortszeit: 2023-11-15T03:43:20+05:30 (IST)" ] || fail "the tooltip's details are: $details"
# Years ago, in German's plural (the distance grows with the machine's clock).
grep -Eq '^Wann: vor [0-9]+ Jahren$' <<<"$details" || fail "the tooltip says no German distance: $details"

start_bus_log
activated_at=$(now_ms)
call_item Activate ii 0 0
confirmed_in_german() {
    announced_labels "$activated_at" | grep -q $'\t✓ kopiert\t ✓ kopiert$'
}
wait_for 20 confirmed_in_german ||
    fail "no German confirmation; announced: $(announced_labels "$activated_at")"

call_menu Event isvu 6 clicked i 0 0 >/dev/null || fail "Event on the settings item failed"
wait_for 20 window_titled "Stamplet-Einstellungen" ||
    fail "no settings window titled Stamplet-Einstellungen"
call_menu Event isvu 7 clicked i 0 0 >/dev/null || fail "Event on the about item failed"
wait_for 20 window_titled "Über Stamplet" || fail "no about box titled Über Stamplet"
quit_stamplet

# ---- French, asked for by LANGUAGE before a language without a catalogue
start_in LANGUAGE=xx:fr LANG=de_DE.UTF-8
[ "$(menu_labels)" = "Copier comme
Copier l'heure actuelle
Lancer à la connexion
Paramètres…
À propos de Stamplet
Quitter Stamplet" ] || fail "LANGUAGE=xx:fr did not give French: $(menu_labels)"
quit_stamplet

# ---- Languages without a catalogue, and LANGUAGE in the C locale, are English
for variables in "LANG=xx_YY.UTF-8" "LANGUAGE=de LANG=C.UTF-8" "LANGUAGE=en_GB:de LANG=de_DE.UTF-8"; do
    read -r -a assignments <<<"$variables"
    start_in "${assignments[@]}"
    [ "$(menu_labels)" = "$english_menu" ] || fail "$variables gave the menu: $(menu_labels)"
    call_menu Event isvu 6 clicked i 0 0 >/dev/null || fail "Event on the settings item failed"
    wait_for 20 window_titled "Stamplet Settings" ||
        fail "$variables: no settings window titled Stamplet Settings"
    quit_stamplet
done
echo "PASS"
