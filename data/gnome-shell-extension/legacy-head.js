/* exported init */
// Stamplet's GNOME Shell extension, the form for GNOME Shell 43 and 44, made by the build from
// data/gnome-shell-extension/ in Stamplet's sources (legacy-head.js, body.js, legacy-tail.js).

const {Clutter, Gio, GLib, St} = imports.gi;

const ExtensionUtils = imports.misc.extensionUtils;
const Main = imports.ui.main;
const PanelMenu = imports.ui.panelMenu;
const PopupMenu = imports.ui.popupMenu;

