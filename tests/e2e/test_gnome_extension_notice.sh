#!/usr/bin/env bash
# In a GNOME Wayland session without Stamplet's GNOME Shell extension, the settings window says
# under the tooltip switch how to enable it, and the line goes as soon as the extension answers,
# while the window stays open. The session is named GNOME Wayland on Xvfb with trayer; on its
# private session bus first nobody answers for GNOME Shell, then a stand-in with the extension's
# object does (run by gjs). The line shows in the window's height, which grows by it.
source "$(dirname "$0")/lib.sh"
require_tools gjs

settings_window() {
    xdotool search --onlyvisible --name '^Stamplet Settings$' 2>/dev/null
}
settings_window_is_open() {
    [ -n "$(settings_window)" ]
}
window_height() {
    xwininfo -id "$1" 2>/dev/null | awk '/Height:/ {print $2}'
}

start_xvfb
start_session_bus
start_tray
XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME start_stamplet
wait_for 20 grep -q 'gnome-extensions enable' "$E2E_TMP/stamplet.err" ||
    fail "no word on standard error about the extension: $(cat "$E2E_TMP/stamplet.err")"
wait_for_tray_icon

choose_menu_item Up Up Up # Quit Stamplet, About Stamplet, Settings…
wait_for 10 settings_window_is_open || fail "Settings… opened no window"
window=$(settings_window)
height_with_notice=$(window_height "$window")

# GNOME Shell with the extension enabled, as far as Stamplet sees it on the bus.
cat >"$E2E_TMP/shell.js" <<'JS'
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';

const iface = `<node><interface name="io.github.stamplet.PointerWatch">
    <method name="Subscribe"/><method name="Unsubscribe"/><signal name="Stopped"/>
</interface></node>`;
const watch = Gio.DBusExportedObject.wrapJSObject(iface, {Subscribe() {}, Unsubscribe() {}});
Gio.bus_own_name(Gio.BusType.SESSION, 'org.gnome.Shell', Gio.BusNameOwnerFlags.NONE,
    connection => watch.export(connection, '/io/github/stamplet/PointerWatch'), null, null);
new GLib.MainLoop(null, false).run();
JS
gjs -m "$E2E_TMP/shell.js" >"$E2E_TMP/shell.log" 2>&1 &
E2E_PIDS+=($!)

shrunk() { (($(window_height "$window") < height_with_notice)); }
wait_for 10 shrunk ||
    fail "the window kept its height of $height_with_notice after the extension answered"
height_without_notice=$(window_height "$window")
((height_with_notice - height_without_notice >= 12)) ||
    fail "the notice took only $((height_with_notice - height_without_notice)) pixels"
((height_without_notice >= 360)) || fail "the window is only $height_without_notice high"
echo "PASS"
