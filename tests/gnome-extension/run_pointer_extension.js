// Runs one form of Stamplet's pointer extension outside GNOME Shell, against a stand-in for the
// shell's idle monitor and pointer, on the session bus of the test, and checks what it says on
// the bus: nothing is watched before somebody subscribes, the left button's presses and releases
// reach the subscriber alone, and disabling tells it so and takes the object off the bus.
//
// Usage: gjs -m run_pointer_extension.js legacy|modules EXTENSION_DIR
// EXTENSION_DIR holds extension.js; for `modules` with its shell imports pointed at the stand-ins
// next to this file (load_extension.js).
import Gio from 'gi://Gio';
import System from 'system';

import Clutter from './clutter-stub.js';
import {checks, connectAsAnotherClient} from './test_support.js';
import {loadExtension} from './load_extension.js';

const [form, dir] = System.programArgs;
const PATH = '/io/github/stamplet/PointerWatch';
const IFACE = 'io.github.stamplet.PointerWatch';

const {fail, check, spinUntil} = checks(form);

// The shell's idle monitor: idle watches stay until removed, user-active watches fire once, at
// the next input event, while the shell handles that event.
const monitor = {
    watches: new Map(),
    nextId: 1,
    add_idle_watch(ms, callback) {
        return this._add('idle', callback);
    },
    add_user_active_watch(callback) {
        return this._add('active', callback);
    },
    remove_watch(id) {
        this.watches.delete(id);
    },
    _add(kind, callback) {
        const id = this.nextId++;
        this.watches.set(id, {kind, callback});
        return id;
    },
    input(event) {
        const active = [...this.watches].filter(([, watch]) => watch.kind === 'active');
        Clutter.currentEvent = event;
        for (const [id, watch] of active) {
            this.watches.delete(id);
            watch.callback();
        }
        Clutter.currentEvent = null;
    },
    pause() {
        for (const watch of [...this.watches.values()].filter(w => w.kind === 'idle'))
            watch.callback();
    },
};
const pointer = {x: 0, y: 0, mods: 0};
globalThis.global = {
    backend: {get_core_idle_monitor: () => monitor},
    get_pointer: () => [pointer.x, pointer.y, pointer.mods],
};

function buttonEvent(type, button, x, y) {
    return {type: () => type, get_button: () => button, get_coords: () => [x, y]};
}

// A client of the extension: what it was told, and its calls.
class Client {
    constructor() {
        this.connection = connectAsAnotherClient();
        this.heard = [];
        this.connection.signal_subscribe(Gio.DBus.session.get_unique_name(), IFACE, null, PATH,
            null, Gio.DBusSignalFlags.NONE,
            (c, sender, path, iface, signal, params) =>
                this.heard.push(`${signal}${params.print(false)}`));
    }

    call(method) {
        let outcome = null;
        this.connection.call(Gio.DBus.session.get_unique_name(), PATH, IFACE, method, null, null,
            Gio.DBusCallFlags.NONE, -1, null, (c, result) => {
                try {
                    c.call_finish(result);
                    outcome = 'ok';
                } catch (e) {
                    outcome = 'error';
                }
            });
        spinUntil(() => outcome !== null, `the answer to ${method}`);
        return outcome;
    }

    expectHeard(expected) {
        spinUntil(() => this.heard.length >= expected.length, `${expected.join(', ')}`);
        check(JSON.stringify(this.heard) === JSON.stringify(expected),
            `heard ${JSON.stringify(this.heard)}, expected ${JSON.stringify(expected)}`);
    }
}

const watching = () => monitor.watches.size > 0;
const extension = await loadExtension(form, dir);
extension.enable();
const subscriber = new Client();
const bystander = new Client();

// Nobody listens: nothing watched, nothing said.
check(!watching(), 'input is watched before anybody subscribed');
check(subscriber.call('Subscribe') === 'ok', 'Subscribe failed');
check(watching(), 'a subscriber did not start the watch');

// Presses and releases of the left button, rounded; other buttons and keys say nothing.
monitor.input(buttonEvent(Clutter.EventType.BUTTON_PRESS, Clutter.BUTTON_PRIMARY, 10.4, 20.6));
monitor.input({type: () => Clutter.EventType.KEY_PRESS});
monitor.input(buttonEvent(Clutter.EventType.BUTTON_PRESS, Clutter.BUTTON_SECONDARY, 1, 1));
monitor.input(buttonEvent(Clutter.EventType.BUTTON_RELEASE, Clutter.BUTTON_PRIMARY, 30, 40));
// A release the shell saw no event for shows in the button state at the next pause.
pointer.mods = Clutter.ModifierType.BUTTON1_MASK;
Object.assign(pointer, {x: 5, y: 6});
monitor.input(null);
pointer.mods = 0;
monitor.pause();
subscriber.expectHeard(['Pressed(10, 21)', 'Released(30, 40)', 'Pressed(5, 6)',
    'Released(5, 6)']);

// Unsubscribing, or leaving the bus, ends the watch.
check(subscriber.call('Unsubscribe') === 'ok', 'Unsubscribe failed');
check(!watching(), 'the watch went on after the last subscriber left');
const leaver = new Client();
check(leaver.call('Subscribe') === 'ok', 'Subscribe failed');
leaver.connection.close_sync(null);
spinUntil(() => !watching(), 'the watch to end when its subscriber left the bus');

// Disabling tells the subscriber and takes the object off the bus; enabling brings it back.
check(subscriber.call('Subscribe') === 'ok', 'Subscribe failed');
subscriber.heard = [];
extension.disable();
subscriber.expectHeard(['Stopped()']);
check(!watching(), 'the watch went on after disable()');
check(subscriber.call('Subscribe') === 'error', 'the object stayed on the bus after disable()');
extension.enable();
check(subscriber.call('Subscribe') === 'ok', 'Subscribe failed after enabling again');
extension.disable();

// Every signal was addressed to the subscriber alone.
check(bystander.heard.length === 0, `a bystander heard ${JSON.stringify(bystander.heard)}`);
print(`PASS (${form})`);
