// ---- The body of Stamplet's GNOME Shell extension, shared by both of its forms. --------------
// The build joins it between a form's head (its imports, which give this body Clutter, Gio, GLib,
// St, Main, PanelMenu and PopupMenu) and its tail (how the shell starts the extension, and its
// translations), into extension.js of each form: legacy (GNOME Shell 43 and 44) and modules (45
// and later). It does two things for a running Stamplet, over the session bus:
//
// The pointer watch. In a Wayland session no client learns of clicks in other clients' windows,
// so Stamplet cannot tell when a mouse selection ends. The shell sees every event, but the events
// that go to application windows reach neither the stage's signals nor event filters. What every
// input event does reach is the idle monitor, whose user-active watch fires at the next event.
// Only clients that called Subscribe are told, each by a signal addressed to it alone, and
// nothing is watched while nobody is subscribed. When the extension is disabled, subscribers are
// told so with Stopped. Nothing but the left button and the pointer position at its presses and
// releases is ever sent.
//
// The top bar item. Stamplet's tray item drawn in GNOME's own style in the top bar, while a
// Stamplet runs and has attached to it (io.github.stamplet.TopBar1, described in Stamplet's
// docs/internals.md). Stamplet sends what the item shows and the menu's entries with their titles
// already in the user's language; the extension draws them, and tells that Stamplet alone of
// clicks and chosen entries. The item goes when that Stamplet leaves the bus or stops answering.

const POINTER_WATCH_PATH = '/io/github/stamplet/PointerWatch';
const POINTER_WATCH_INTERFACE = 'io.github.stamplet.PointerWatch';
const PointerWatchIface = `
<node>
  <interface name="${POINTER_WATCH_INTERFACE}">
    <method name="Subscribe"/>
    <method name="Unsubscribe"/>
    <signal name="Pressed">
      <arg name="x" type="i"/>
      <arg name="y" type="i"/>
    </signal>
    <signal name="Released">
      <arg name="x" type="i"/>
      <arg name="y" type="i"/>
    </signal>
    <signal name="Stopped"/>
  </interface>
</node>`;

// How long input must pause before the button state is checked once more, for input that came
// without an event of its own (a button let go while the shell was busy elsewhere).
const PAUSE_MS = 20;

// Reports each press and release of the left button. The idle monitor's user-active watch fires
// at every input event, while the shell handles it: a button event is then the current event,
// and tells which button, which way and where. Any other moment compares the button's state
// with the last one seen.
class LeftButtonWatcher {
    constructor(onChange) {
        this._onChange = onChange;
        this._monitor = global.backend.get_core_idle_monitor();
        this._activeWatchId = 0;
        this._pauseWatchId = 0;
        this._wasDown = this._readState().down;
    }

    start() {
        // An idle watch fires each time input has paused this long; it stays until removed.
        this._pauseWatchId = this._monitor.add_idle_watch(PAUSE_MS, () => this._checkState());
        this._waitForInput();
    }

    stop() {
        for (const id of [this._activeWatchId, this._pauseWatchId]) {
            if (id)
                this._monitor.remove_watch(id);
        }
        this._activeWatchId = 0;
        this._pauseWatchId = 0;
    }

    _waitForInput() {
        // A user-active watch fires at the next input event, once, and is gone.
        this._activeWatchId = this._monitor.add_user_active_watch(() => {
            this._activeWatchId = 0;
            this._onInput();
            this._waitForInput();
        });
    }

    _onInput() {
        const event = Clutter.get_current_event();
        if (!event) {
            this._checkState();
            return;
        }
        const type = event.type();
        if (type !== Clutter.EventType.BUTTON_PRESS && type !== Clutter.EventType.BUTTON_RELEASE)
            return;
        if (event.get_button() !== Clutter.BUTTON_PRIMARY)
            return;
        const [x, y] = event.get_coords();
        this._report(type === Clutter.EventType.BUTTON_PRESS, x, y);
    }

    _readState() {
        const [x, y, mods] = global.get_pointer();
        return {x, y, down: (mods & Clutter.ModifierType.BUTTON1_MASK) !== 0};
    }

    _checkState() {
        const state = this._readState();
        this._report(state.down, state.x, state.y);
    }

    _report(down, x, y) {
        if (down === this._wasDown)
            return;
        this._wasDown = down;
        this._onChange(down, Math.round(x), Math.round(y));
    }
}

class PointerWatch {
    constructor() {
        this._dbusImpl = Gio.DBusExportedObject.wrapJSObject(PointerWatchIface, this);
        // Unique bus name of each subscriber → id of the watch on that name.
        this._subscribers = new Map();
        this._buttonWatcher = null;
    }

    export() {
        this._dbusImpl.export(Gio.DBus.session, POINTER_WATCH_PATH);
    }

    destroy() {
        // The shell disables extensions while the screen is locked, among other times; the
        // subscribers learn that they have to subscribe again.
        this._emit('Stopped', null);
        for (const name of [...this._subscribers.keys()])
            this._removeSubscriber(name);
        this._dbusImpl.unexport();
    }

    SubscribeAsync(params, invocation) {
        const name = invocation.get_sender();
        if (!this._subscribers.has(name)) {
            const watchId = Gio.bus_watch_name_on_connection(Gio.DBus.session, name,
                Gio.BusNameWatcherFlags.NONE, null, () => this._removeSubscriber(name));
            this._subscribers.set(name, watchId);
            this._updateWatching();
        }
        invocation.return_value(null);
    }

    UnsubscribeAsync(params, invocation) {
        this._removeSubscriber(invocation.get_sender());
        invocation.return_value(null);
    }

    _removeSubscriber(name) {
        const watchId = this._subscribers.get(name);
        if (watchId === undefined)
            return;
        Gio.bus_unwatch_name(watchId);
        this._subscribers.delete(name);
        this._updateWatching();
    }

    // Input is watched only while somebody listens.
    _updateWatching() {
        if (this._subscribers.size > 0 && !this._buttonWatcher) {
            this._buttonWatcher = new LeftButtonWatcher(
                (down, x, y) => this._emit(down ? 'Pressed' : 'Released',
                    new GLib.Variant('(ii)', [x, y])));
            this._buttonWatcher.start();
        } else if (this._subscribers.size === 0 && this._buttonWatcher) {
            this._buttonWatcher.stop();
            this._buttonWatcher = null;
        }
    }

    _emit(signalName, params) {
        for (const name of this._subscribers.keys()) {
            Gio.DBus.session.emit_signal(name, POINTER_WATCH_PATH, POINTER_WATCH_INTERFACE, signalName,
                params);
        }
    }
}


const TOP_BAR_PATH = '/io/github/stamplet/TopBar';
const TOP_BAR_INTERFACE = 'io.github.stamplet.TopBar1';
const TopBarIface = `
<node>
  <interface name="${TOP_BAR_INTERFACE}">
    <method name="Attach"/>
    <method name="Detach"/>
    <method name="SetState">
      <arg name="state" type="a{sv}" direction="in"/>
    </method>
    <method name="SetMenu">
      <arg name="entries" type="aa{sv}" direction="in"/>
    </method>
    <method name="OpenMenu"/>
    <signal name="Ready"/>
    <signal name="Detached">
      <arg name="reason" type="s"/>
    </signal>
    <signal name="Clicked">
      <arg name="button" type="s"/>
    </signal>
    <signal name="MenuOpened"/>
    <signal name="MenuEntryChosen">
      <arg name="id" type="i"/>
    </signal>
  </interface>
</node>`;

// Where Stamplet answers the check that it still runs.
const ITEM_PATH = '/io/github/stamplet/TopBarItem';
const ITEM_INTERFACE = 'io.github.stamplet.TopBarItem1';
const CHECK_INTERVAL_S = 10;
const CHECK_TIMEOUT_MS = 5000;

// The same entries, changed only in their check marks or enabled flags, are updated in the open
// menu instead of being built again (which would close it).
function menuShape(entries) {
    return entries.map(e => [e.id, e.type, e.label, !!e.checkable, menuShape(e.children || [])]);
}

// The icon by file where Stamplet names a folder of its icons (a build not installed), else by
// name from the icon theme.
function iconFor(name, themePath) {
    if (themePath) {
        for (const path of [`${themePath}/hicolor/scalable/apps/${name}.svg`, `${themePath}/${name}.svg`]) {
            const file = Gio.File.new_for_path(path);
            if (file.query_exists(null))
                return new Gio.FileIcon({file});
        }
    }
    return new Gio.ThemedIcon({name});
}

// The item in the top bar: the icon and the label; a left or middle click copies, a right click
// (or the keyboard, as on every indicator) opens the menu: the current value, which copies when
// chosen, its details, then Stamplet's entries.
class TopBarButton {
    constructor(gettext, onClicked, onMenuOpened, onEntryChosen) {
        this._onClicked = onClicked;
        this._onEntryChosen = onEntryChosen;
        this._menuShape = null;
        this._items = new Map();
        this.button = new PanelMenu.Button(0.5, gettext('Stamplet'), false);
        const box = new St.BoxLayout({style_class: 'panel-status-menu-box'});
        this._icon = new St.Icon({style_class: 'system-status-icon',
            gicon: iconFor('stamplet-symbolic', '')});
        this._label = new St.Label({text: '', y_align: Clutter.ActorAlign.CENTER});
        this._label.hide();
        box.add_child(this._icon);
        box.add_child(this._label);
        this.button.add_child(box);
        // Ahead of the button's own handler, which would open the menu on every button.
        this.button.connect('event', (actor, event) => this._onEvent(event));
        this.button.menu.connect('open-state-changed', (menu, open) => {
            if (open)
                onMenuOpened();
        });
        this._valueSection = new PopupMenu.PopupMenuSection();
        this._valueSeparator = new PopupMenu.PopupSeparatorMenuItem();
        this._entriesSection = new PopupMenu.PopupMenuSection();
        this.button.menu.addMenuItem(this._valueSection);
        this.button.menu.addMenuItem(this._valueSeparator);
        this.button.menu.addMenuItem(this._entriesSection);
        this._valueSeparator.hide();
        Main.panel.addToStatusArea('stamplet', this.button);
    }

    destroy() {
        this.button.destroy();
    }

    _onEvent(event) {
        if (event.type() !== Clutter.EventType.BUTTON_PRESS)
            return Clutter.EVENT_PROPAGATE;
        const button = event.get_button();
        if (button === Clutter.BUTTON_PRIMARY || button === Clutter.BUTTON_MIDDLE) {
            if (this.button.menu.isOpen)
                this.button.menu.close();
            this._onClicked(button === Clutter.BUTTON_PRIMARY ? 'left' : 'middle');
            return Clutter.EVENT_STOP;
        }
        return Clutter.EVENT_PROPAGATE;
    }

    openMenu() {
        if (!this.button.menu.isOpen)
            this.button.menu.open();
    }

    setState(state) {
        const label = state.label || '';
        this._label.text = label;
        this._label.visible = label !== '';
        this._icon.gicon = iconFor(state['icon-name'] || 'stamplet-symbolic',
            state['icon-theme-path'] || '');
        this._valueSection.removeAll();
        const value = state.value || '';
        if (value) {
            const copy = new PopupMenu.PopupMenuItem(value);
            copy.connect('activate', () => this._onClicked('left'));
            this._valueSection.addMenuItem(copy);
            for (const line of state.details || []) {
                this._valueSection.addMenuItem(
                    new PopupMenu.PopupMenuItem(line, {reactive: false, can_focus: false}));
            }
        }
        this._valueSeparator.visible = value !== '';
    }

    setMenu(entries) {
        const shape = JSON.stringify(menuShape(entries));
        if (shape === this._menuShape) {
            this._updateStates(entries);
            return;
        }
        this._menuShape = shape;
        this._entriesSection.removeAll();
        this._items = new Map();
        this._addEntries(entries, this._entriesSection);
    }

    _addEntries(entries, menu) {
        for (const entry of entries) {
            let item;
            if (entry.type === 'separator') {
                item = new PopupMenu.PopupSeparatorMenuItem();
            } else if (entry.type === 'submenu') {
                item = new PopupMenu.PopupSubMenuMenuItem(entry.label || '', false);
                this._addEntries(entry.children || [], item.menu);
            } else {
                item = new PopupMenu.PopupMenuItem(entry.label || '');
                item.connect('activate', () => this._onEntryChosen(entry.id));
            }
            this._items.set(entry.id, item);
            this._showState(item, entry);
            menu.addMenuItem(item);
        }
    }

    _updateStates(entries) {
        for (const entry of entries) {
            const item = this._items.get(entry.id);
            if (item)
                this._showState(item, entry);
            this._updateStates(entry.children || []);
        }
    }

    _showState(item, entry) {
        if (entry.type === 'separator')
            return;
        item.setSensitive(entry.enabled !== false);
        if (entry.checkable) {
            item.setOrnament(entry.checked ? PopupMenu.Ornament.CHECK : PopupMenu.Ornament.NONE);
        }
    }
}

// The one Stamplet whose item the top bar shows (the last to attach), and the checks that it
// still runs.
class TopBar {
    constructor(gettext) {
        this._gettext = gettext;
        this._dbusImpl = Gio.DBusExportedObject.wrapJSObject(TopBarIface, this);
        this._owner = null;
        this._ownerWatch = 0;
        this._checkTimer = 0;
        this._checkPending = false;
        this._button = null;
    }

    export() {
        this._dbusImpl.export(Gio.DBus.session, TOP_BAR_PATH);
        // Every Stamplet that runs attaches now: at the shell's start, or when the user enables
        // the extension.
        Gio.DBus.session.emit_signal(null, TOP_BAR_PATH, TOP_BAR_INTERFACE, 'Ready', null);
    }

    destroy() {
        this._letGo('disabled');
        this._dbusImpl.unexport();
    }

    AttachAsync(params, invocation) {
        const name = invocation.get_sender();
        if (name !== this._owner) {
            this._letGo('replaced');
            this._owner = name;
            this._ownerWatch = Gio.bus_watch_name_on_connection(Gio.DBus.session, name,
                Gio.BusNameWatcherFlags.NONE, null, () => this._letGo('gone'));
            this._button = new TopBarButton(this._gettext,
                button => this._tell('Clicked', new GLib.Variant('(s)', [button])),
                () => this._tell('MenuOpened', null),
                id => this._tell('MenuEntryChosen', new GLib.Variant('(i)', [id])));
            this._checkTimer = GLib.timeout_add_seconds(GLib.PRIORITY_DEFAULT, CHECK_INTERVAL_S,
                () => {
                    this._checkOwner();
                    return GLib.SOURCE_CONTINUE;
                });
        }
        invocation.return_value(null);
    }

    DetachAsync(params, invocation) {
        if (invocation.get_sender() === this._owner)
            this._letGo('detached');
        invocation.return_value(null);
    }

    SetStateAsync(params, invocation) {
        if (this._refuseOthers(invocation))
            return;
        this._button.setState(invocation.get_parameters().recursiveUnpack()[0]);
        invocation.return_value(null);
    }

    SetMenuAsync(params, invocation) {
        if (this._refuseOthers(invocation))
            return;
        this._button.setMenu(invocation.get_parameters().recursiveUnpack()[0]);
        invocation.return_value(null);
    }

    OpenMenuAsync(params, invocation) {
        if (this._refuseOthers(invocation))
            return;
        this._button.openMenu();
        invocation.return_value(null);
    }

    // Only the attached Stamplet changes the item.
    _refuseOthers(invocation) {
        if (invocation.get_sender() === this._owner && this._button)
            return false;
        invocation.return_dbus_error('org.freedesktop.DBus.Error.AccessDenied',
            'Attach first');
        return true;
    }

    // A Stamplet that hangs keeps its bus name; one that does not answer in time loses the item
    // until it attaches again.
    _checkOwner() {
        if (this._checkPending)
            return;
        this._checkPending = true;
        const owner = this._owner;
        Gio.DBus.session.call(owner, ITEM_PATH, ITEM_INTERFACE, 'Ping', null, null,
            Gio.DBusCallFlags.NONE, CHECK_TIMEOUT_MS, null, (connection, result) => {
                this._checkPending = false;
                try {
                    connection.call_finish(result);
                } catch (e) {
                    if (owner === this._owner)
                        this._letGo('unresponsive');
                }
            });
    }

    _letGo(reason) {
        if (!this._owner)
            return;
        if (reason !== 'gone')
            this._tell('Detached', new GLib.Variant('(s)', [reason]));
        Gio.bus_unwatch_name(this._ownerWatch);
        if (this._checkTimer)
            GLib.source_remove(this._checkTimer);
        this._checkTimer = 0;
        this._ownerWatch = 0;
        this._owner = null;
        if (this._button)
            this._button.destroy();
        this._button = null;
    }

    // Addressed to the attached Stamplet alone.
    _tell(signalName, params) {
        if (this._owner) {
            Gio.DBus.session.emit_signal(this._owner, TOP_BAR_PATH, TOP_BAR_INTERFACE, signalName,
                params);
        }
    }
}

// Made by the form's tail once; enabled and disabled any number of times (at each lock and
// unlock of the screen, say), so everything lives from enable() to disable() only.
class StampletShell {
    constructor(gettext) {
        this._gettext = gettext;
        this._pointerWatch = null;
        this._topBar = null;
    }

    enable() {
        this._pointerWatch = new PointerWatch();
        this._pointerWatch.export();
        this._topBar = new TopBar(this._gettext);
        this._topBar.export();
    }

    disable() {
        this._topBar.destroy();
        this._topBar = null;
        this._pointerWatch.destroy();
        this._pointerWatch = null;
    }
}
