#!/usr/bin/env bash
# Both forms of the GNOME Shell extension as the build made them (legacy/ for GNOME Shell 43 and
# 44, modules/ for 45 and later, in $STAMPLET_GNOME_EXTENSION_FORMS): their metadata, the form
# this build installs, and each form run by GJS outside the shell on a private session bus,
# against stand-ins for the shell's idle monitor (the pointer watch) and for its top bar and
# popup menus (Stamplet's item). The legacy form also runs in a real GNOME Shell 43 in the
# end-to-end tests (e2e.test_gnome_top_bar, e2e.test_gnome_wayland_tooltip, ...); no shell of 45
# or later can be run here, so this is what shows that the module form loads and behaves.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
extensions=${STAMPLET_GNOME_EXTENSION_FORMS:?must name the folder of the forms the build made}
uuid=stamplet-pointer@stamplet.github.io

for tool in jq gjs dbus-daemon; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# ---- Metadata -------------------------------------------------------------------------------
metadata() { jq -e . "$extensions/$1/$uuid/metadata.json" || fail "$1/metadata.json is not JSON"; }
for form in legacy modules; do
    [ "$(metadata "$form" | jq -r .uuid)" = "$uuid" ] || fail "$form: the uuid is not $uuid"
done
[ "$(metadata legacy | jq -c '."shell-version"')" = '["43","44"]' ] ||
    fail "legacy: shell-version is $(metadata legacy | jq -c '."shell-version"'), not 43 and 44"
metadata modules | jq -e '."shell-version" | length > 0 and index("45") != null and
    all(test("^[0-9]+$") and tonumber >= 45)' >/dev/null ||
    fail "modules: shell-version is $(metadata modules | jq -c '."shell-version"'), not 45 and later"
# Its texts are looked up in its own catalogues, under the domain the build compiles them for.
[ "$(metadata legacy | jq -r '."gettext-domain"')" = "$uuid" ] ||
    fail "the gettext-domain is not $uuid, under which the build compiles the catalogues"
# Apart from the shells it is for, GNOME shows the same extension whichever form is installed.
[ "$(metadata legacy | jq -S 'del(."shell-version")')" = \
    "$(metadata modules | jq -S 'del(."shell-version")')" ] ||
    fail "the two metadata.json files differ in more than shell-version"

# The form the build installs is one the installed GNOME Shell loads.
if [ -n "${STAMPLET_GNOME_EXTENSION_FORM:-}" ] && command -v gnome-shell >/dev/null 2>&1; then
    major=$(gnome-shell --version | sed -n 's/^GNOME Shell \([0-9]*\).*/\1/p')
    metadata "$STAMPLET_GNOME_EXTENSION_FORM" | jq -e --arg v "$major" \
        '."shell-version" | index($v) != null' >/dev/null ||
        fail "the build installs the $STAMPLET_GNOME_EXTENSION_FORM form, which GNOME Shell $major does not load"
fi

# ---- Both forms, run --------------------------------------------------------------------------
work=$(mktemp -d "${TMPDIR:-/tmp}/stamplet-extension.XXXXXX")
bus_pid=
cleanup() {
    [ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nopidfile) ||
    fail "no private session bus"
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
bus_pid=$(sed -n 2p <<<"$bus")

# The module form with its shell imports pointed at the stand-ins next to the runner; anything
# else it imported from the shell would fail to load here, and so fail the test.
cp "$here"/run_pointer_extension.js "$here"/run_top_bar_extension.js "$here"/load_extension.js \
    "$here"/test_support.js \
    "$here"/*-stub.js "$work/"
mkdir -p "$work/modules" "$work/legacy"
cp "$extensions/legacy/$uuid/"* "$work/legacy/"
cp "$extensions/modules/$uuid/metadata.json" "$work/modules/"
sed -e "s|'gi://Clutter'|'../clutter-stub.js'|" \
    -e "s|'gi://St'|'../st-stub.js'|" \
    -e "s|'resource:///org/gnome/shell/extensions/extension.js'|'../extension-stub.js'|" \
    -e "s|'resource:///org/gnome/shell/ui/main.js'|'../main-stub.js'|" \
    -e "s|'resource:///org/gnome/shell/ui/panelMenu.js'|'../panel-menu-stub.js'|" \
    -e "s|'resource:///org/gnome/shell/ui/popupMenu.js'|'../popup-menu-stub.js'|" \
    "$extensions/modules/$uuid/extension.js" >"$work/modules/extension.js"
if grep -n "from 'resource://\|from 'gi://St'\|from 'gi://Clutter'" "$work/modules/extension.js"; then
    fail "the module form imports more of the shell than the stand-ins stand in for (above)"
fi

for form in legacy modules; do
    for runner in run_pointer_extension run_top_bar_extension; do
        timeout 60 gjs -m "$work/$runner.js" "$form" "$work/$form" ||
            fail "the $form form did not behave in $runner (above)"
    done
done
echo "PASS"
