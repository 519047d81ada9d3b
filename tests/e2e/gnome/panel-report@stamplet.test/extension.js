// Test only. Writes what the top bar draws to $STAMPLET_PANEL_REPORT, so that the end-to-end
// tests read the shell itself rather than what the program says it shows:
//   overview <visible>
//   indicator <x> <y> <width> <height> <key in the status area> <its label text, if any>
//   indicator-icon <key in the status area> <its icon, as the shell describes it>
//   label <x> <y> <width> <height> <text>            (every visible label of the right box)
//   icon <x> <y> <width> <height> <icon description> (every visible icon of the right box)
//   stamplet <x> <y> <width> <height> <its label text, if any>   (Stamplet's own item)
//   stamplet-icon <its icon, as the shell describes it>
//   menu-item <x> <y> <width> <height> <checked|-> <text>        (each item of an open menu of
//                                                                  the right box, top down)
//   notification <app> | <title> | <body, on one line>           (each in the message tray)
//   focus <key in the status area>                  (the top bar item with the keyboard focus)
// The file is replaced whole (written aside, then renamed) whenever its content changes.
/* exported init */
const { GLib, Gio, St } = imports.gi;
const Main = imports.ui.main;
const PopupMenu = imports.ui.popupMenu;

// "file <path>" for an icon loaded from a file (found by name in a theme), "themed <names>",
// or the kind of object otherwise (an icon made from pixels).
function describeIcon(icon) {
    if (!icon)
        return 'none';
    if (icon instanceof Gio.EmblemedIcon)
        icon = icon.get_icon();
    if (icon instanceof Gio.FileIcon)
        return `file ${icon.get_file().get_path()}`;
    if (icon instanceof Gio.ThemedIcon)
        return `themed ${icon.get_names().join(',')}`;
    return icon.constructor.name;
}

class PanelReport {
    enable() {
        this._path = GLib.getenv('STAMPLET_PANEL_REPORT');
        if (!this._path)
            return;
        this._last = null;
        this._timer = GLib.timeout_add(GLib.PRIORITY_DEFAULT, 100, () => {
            this._write();
            return GLib.SOURCE_CONTINUE;
        });
    }

    disable() {
        if (this._timer)
            GLib.source_remove(this._timer);
        this._timer = 0;
    }

    _lines() {
        const lines = [`overview ${Main.overview.visible}`];
        const visit = actor => {
            if (!actor.visible)
                return;
            const [x, y] = actor.get_transformed_position();
            const [w, h] = actor.get_transformed_size();
            const box = `${Math.round(x)} ${Math.round(y)} ${Math.round(w)} ${Math.round(h)}`;
            if (actor instanceof St.Label)
                lines.push(`label ${box} ${actor.get_text().replace(/\n/g, ' ')}`);
            else if (actor instanceof St.Icon)
                lines.push(`icon ${box} ${actor.gicon ? actor.gicon.to_string() : actor.icon_name}`);
            for (const child of actor.get_children())
                visit(child);
        };
        for (const [key, button] of Object.entries(Main.panel.statusArea)) {
            if (!key.startsWith('appindicator-') || !button || !button.visible)
                continue;
            const [x, y] = button.get_transformed_position();
            const [w, h] = button.get_transformed_size();
            const label = button._label ? button._label.get_text() : '';
            const id = key.substring('appindicator-'.length);
            lines.push(`indicator ${Math.round(x)} ${Math.round(y)} ${Math.round(w)} ` +
                `${Math.round(h)} ${id} ${label}`);
            lines.push(`indicator-icon ${id} ${describeIcon(button._icon && button._icon.gicon)}`);
        }
        const stamplet = Main.panel.statusArea['stamplet'];
        if (stamplet && stamplet.visible) {
            const [x, y] = stamplet.get_transformed_position();
            const [w, h] = stamplet.get_transformed_size();
            const label = stamplet.get_children()[0].get_children()
                .filter(child => child instanceof St.Label && child.visible)
                .map(child => child.get_text()).join('');
            lines.push(`stamplet ${Math.round(x)} ${Math.round(y)} ${Math.round(w)} ` +
                `${Math.round(h)} ${label}`);
            const icon = stamplet.get_children()[0].get_children()
                .find(child => child instanceof St.Icon);
            lines.push(`stamplet-icon ${describeIcon(icon && icon.gicon)}`);
        }
        visit(Main.panel._rightBox);
        for (const button of Object.values(Main.panel.statusArea)) {
            if (button && button.menu && button.menu.isOpen)
                this._menuLines(button.menu, lines);
        }
        const focused = global.stage.get_key_focus();
        for (const [key, button] of Object.entries(Main.panel.statusArea)) {
            if (button && focused && (focused === button || button.contains(focused)))
                lines.push(`focus ${key}`);
        }
        for (const source of Main.messageTray.getSources()) {
            for (const notification of source.notifications) {
                const body = (notification.bannerBodyText || '').replace(/\n/g, ' ');
                lines.push(`notification ${source.title} | ${notification.title} | ${body}`);
            }
        }
        return lines;
    }

    // Every visible menu item, submenus' open items included, with the text of its first label.
    _menuLines(menu, lines) {
        for (const item of menu._getMenuItems()) {
            if (item instanceof PopupMenu.PopupMenuSection) {
                this._menuLines(item, lines);
                continue;
            }
            if (!item.visible || !item.mapped)
                continue;
            const [x, y] = item.get_transformed_position();
            const [w, h] = item.get_transformed_size();
            const label = item.label ? item.label.get_text() : '';
            const checked = item._ornament === PopupMenu.Ornament.CHECK ? 'checked' : '-';
            lines.push(`menu-item ${Math.round(x)} ${Math.round(y)} ${Math.round(w)} ` +
                `${Math.round(h)} ${checked} ${label}`);
            if (item.menu && item.menu.isOpen)
                this._menuLines(item.menu, lines);
        }
    }

    _write() {
        const text = `${this._lines().join('\n')}\n`;
        if (text === this._last)
            return;
        this._last = text;
        const partial = `${this._path}.partial`;
        GLib.file_set_contents(partial, text);
        Gio.File.new_for_path(partial).move(Gio.File.new_for_path(this._path),
            Gio.FileCopyFlags.OVERWRITE, null, null);
    }
}

function init() {
    return new PanelReport();
}
