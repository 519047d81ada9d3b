/* exported init */
// Stamplet Pointer: tells a running Stamplet of left-button presses and releases and of the
// pointer position at each, over the session bus. The form for GNOME Shell 43 and 44; ../../modules
// holds the same extension as ES modules, the only form GNOME Shell 45 and later load.
//
// In a Wayland session no client learns of clicks in other clients' windows, so Stamplet cannot
// tell when a mouse selection ends. The shell sees every event, but the events that go to
// application windows reach neither the stage's signals nor event filters. What every input
// event does reach is the idle monitor, whose user-active watch fires at the next event.
//
// Only clients that called Subscribe are told, each by a signal addressed to it alone, and
// nothing is watched while nobody is subscribed. When the extension is disabled, subscribers
// are told so with Stopped. Nothing but the left button and the pointer position at its presses
// and releases is ever sent.

const {Clutter, Gio, GLib} = imports.gi;

const OBJECT_PATH = '/io/github/stamplet/PointerWatch';
const INTERFACE_NAME = 'io.github.stamplet.PointerWatch';
const PointerWatchIface = `
<node>
  <interface name="${INTERFACE_NAME}">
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
        this._dbusImpl.export(Gio.DBus.session, OBJECT_PATH);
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
            Gio.DBus.session.emit_signal(name, OBJECT_PATH, INTERFACE_NAME, signalName,
                params);
        }
    }
}

class Extension {
    constructor() {
        this._pointerWatch = null;
    }

    enable() {
        this._pointerWatch = new PointerWatch();
        this._pointerWatch.export();
    }

    disable() {
        this._pointerWatch.destroy();
        this._pointerWatch = null;
    }
}

function init() {
    // Binds the gettext-domain of metadata.json to this extension's locale/ folder, so that the
    // texts it shows through ExtensionUtils.gettext are in the user's language.
    imports.misc.extensionUtils.initTranslations();
    return new Extension();
}
