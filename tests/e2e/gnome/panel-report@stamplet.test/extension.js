// Test only. Writes what the top bar draws to $STAMPLET_PANEL_REPORT, so that the end-to-end
// tests read the shell itself rather than what the program says it shows:
//   overview <visible>
//   indicator <x> <y> <width> <height> <key in the status area> <its label text, if any>
//   indicator-icon <key in the status area> <its icon, as the shell describes it>
//   label <x> <y> <width> <height> <text>            (every visible label of the right box)
//   icon <x> <y> <width> <height> <icon description> (every visible icon of the right box)
// The file is replaced whole (written aside, then renamed) whenever its content changes.
/* exported init */
const { GLib, Gio, St } = imports.gi;
const Main = imports.ui.main;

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
        visit(Main.panel._rightBox);
        return lines;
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
