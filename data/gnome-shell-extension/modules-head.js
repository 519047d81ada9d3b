// Stamplet's GNOME Shell extension, the form for GNOME Shell 45 and later, which loads extensions
// as ES modules; made by the build from data/gnome-shell-extension/ in Stamplet's sources
// (modules-head.js, body.js, modules-tail.js).

import Clutter from 'gi://Clutter';
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import St from 'gi://St';

import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import * as PanelMenu from 'resource:///org/gnome/shell/ui/panelMenu.js';
import * as PopupMenu from 'resource:///org/gnome/shell/ui/popupMenu.js';

