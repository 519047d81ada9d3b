// Runs one form of Stamplet's GNOME Shell extension outside GNOME Shell, against stand-ins for
// the top bar and its popup menus, on the session bus of the test, with clients that act as
// Stamplet does: only an attached client changes the item, which shows what it sends (the label,
// the value with its details at the top of the menu, the entries with submenus, check marks and
// disabled ones); clicks and chosen entries go to it alone; a check mark changed while the menu
// is open changes that item in place; the item goes with a client that leaves the bus or does
// not answer, and when another attaches or the extension is disabled, each said with Detached.
//
// Usage: gjs -m run_top_bar_extension.js legacy|modules EXTENSION_DIR (as run_pointer_extension.js)
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import System from 'system';

import Clutter from './clutter-stub.js';
import {checks, connectAsAnotherClient} from './test_support.js';
import * as PopupMenu from './popup-menu-stub.js';
import {Main, loadExtension} from './load_extension.js';

const [form, dir] = System.programArgs;
const PATH = '/io/github/stamplet/TopBar';
const IFACE = 'io.github.stamplet.TopBar1';

const {fail, check, spinUntil} = checks(form);

globalThis.global = {
    backend: {get_core_idle_monitor: () => ({})},
    get_pointer: () => [0, 0, 0],
};

const PingIface = `<node><interface name="io.github.stamplet.TopBarItem1">
    <method name="Ping"/></interface></node>`;

// A Stamplet: its own connection, what the extension told it, its calls; it answers the
// extension's check unless told not to.
class Client {
    constructor({answersChecks = true} = {}) {
        this.connection = connectAsAnotherClient();
        this.heard = [];
        this.connection.signal_subscribe(Gio.DBus.session.get_unique_name(), IFACE, null, PATH,
            null, Gio.DBusSignalFlags.NONE,
            (c, sender, path, iface, signal, params) =>
                this.heard.push(`${signal}${params.print(false)}`));
        if (answersChecks) {
            this.pingObject = Gio.DBusExportedObject.wrapJSObject(PingIface, {Ping() {}});
            this.pingObject.export(this.connection, '/io/github/stamplet/TopBarItem');
        }
    }

    call(method, params = null) {
        let outcome = null;
        this.connection.call(Gio.DBus.session.get_unique_name(), PATH, IFACE, method, params,
            null, Gio.DBusCallFlags.NONE, -1, null, (c, result) => {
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

    heardNow(expected) {
        spinUntil(() => this.heard.length >= expected.length, expected.join(', '));
        check(JSON.stringify(this.heard) === JSON.stringify(expected),
            `heard ${JSON.stringify(this.heard)}, expected ${JSON.stringify(expected)}`);
        this.heard = [];
    }
}

const s = text => new GLib.Variant('s', text);
function state(label, value, details) {
    return new GLib.Variant('(a{sv})', [{
        label: s(label), title: s(label.trim()), value: s(value),
        'icon-name': s(value ? 'stamplet-ready-symbolic' : 'stamplet-symbolic'),
        'icon-theme-path': s(''), details: new GLib.Variant('as', details),
    }]);
}
function entry(id, type, label, extra = {}) {
    const item = {id: new GLib.Variant('i', id), type: s(type), label: s(label)};
    for (const [key, value] of Object.entries(extra))
        item[key] = value;
    return item;
}
function menu(loginChecked) {
    const b = value => new GLib.Variant('b', value);
    return new GLib.Variant('(aa{sv})', [[
        entry(1, 'item', 'Launch at login', {checkable: b(true), checked: b(loginChecked)}),
        entry(2, 'submenu', 'Copy as', {children: new GLib.Variant('aa{sv}', [
            entry(3, 'item', 'Unix seconds'),
            entry(4, 'item', 'Unix milliseconds', {enabled: b(false)}),
        ])}),
        entry(5, 'separator', ''),
        entry(6, 'item', 'Quit Stamplet'),
    ]]);
}
const press = button => ({type: () => Clutter.EventType.BUTTON_PRESS, get_button: () => button});
const item = () => Main.panel.statusArea['stamplet'];
const labels = section => section.items.map(i => i.label.text);

const extension = await loadExtension(form, dir);
const listener = new Client();
extension.enable();
listener.heardNow(['Ready()']);

// Only an attached client changes the item; nothing is in the top bar before.
const stamplet = new Client();
check(!item(), 'an item is in the top bar before anybody attached');
check(stamplet.call('SetState', state(' x', 'x', [])) === 'error', 'SetState before Attach');
check(stamplet.call('Attach') === 'ok', 'Attach failed');
check(item() && item().accessible_name === 'Stamplet', 'no item named Stamplet after Attach');

// What the item shows.
check(stamplet.call('SetState', state(' 2023-11-14T22:13:20Z', '2023-11-14T22:13:20Z',
    ['Kind: Unix seconds', 'When: 3 years ago'])) === 'ok', 'SetState failed');
const [box] = item().children;
const [icon, label] = box.children;
check(label.text === ' 2023-11-14T22:13:20Z' && label.visible, `label ${label.text}`);
check(icon.gicon.get_names()[0] === 'stamplet-ready-symbolic', 'the icon did not follow');
const [valueSection, valueSeparator, entries] = item().menu.items;
check(JSON.stringify(labels(valueSection)) === JSON.stringify(
    ['2023-11-14T22:13:20Z', 'Kind: Unix seconds', 'When: 3 years ago']),
`the menu's top shows ${JSON.stringify(labels(valueSection))}`);
check(valueSection.items[1].params.reactive === false, 'a details line can be chosen');
check(valueSeparator.visible, 'no separator below the details');

// The entries, as sent.
check(stamplet.call('SetMenu', menu(false)) === 'ok', 'SetMenu failed');
const [login, copyAs, separator, quit] = entries.items;
check(JSON.stringify(labels(entries)) ===
    JSON.stringify(['Launch at login', 'Copy as', '', 'Quit Stamplet']),
`entries ${JSON.stringify(labels(entries))}`);
check(login.ornament === PopupMenu.Ornament.NONE, 'Launch at login is checked');
check(separator instanceof PopupMenu.PopupSeparatorMenuItem, 'no separator');
check(copyAs instanceof PopupMenu.PopupSubMenuMenuItem &&
    JSON.stringify(labels(copyAs.menu)) === JSON.stringify(['Unix seconds', 'Unix milliseconds']),
'Copy as is not a submenu of its two entries');
check(copyAs.menu.items[0].sensitive && !copyAs.menu.items[1].sensitive,
    'the disabled entry can be chosen');

// Left and middle clicks copy without opening the menu; the right click opens it.
item().event(press(Clutter.BUTTON_PRIMARY));
item().event(press(Clutter.BUTTON_MIDDLE));
check(!item().menu.isOpen, 'a left or middle click opened the menu');
item().event(press(Clutter.BUTTON_SECONDARY));
check(item().menu.isOpen, 'a right click did not open the menu');
stamplet.heardNow(["Clicked('left',)", "Clicked('middle',)", 'MenuOpened()']);

// A check mark sent while the menu is open changes that item in place.
check(stamplet.call('SetMenu', menu(true)) === 'ok', 'SetMenu failed');
check(entries.items[0] === login && login.ornament === PopupMenu.Ornament.CHECK,
    'the check mark did not follow in place');
quit.activate();
copyAs.menu.items[0].activate();
valueSection.items[0].activate();
stamplet.heardNow(['MenuEntryChosen(6,)', 'MenuEntryChosen(3,)', "Clicked('left',)"]);

// Another client that attaches takes the item; the first is told.
const second = new Client();
check(second.call('Attach') === 'ok', 'a second Attach failed');
stamplet.heardNow(["Detached('replaced',)"]);
check(stamplet.call('SetState', state(' y', 'y', [])) === 'error', 'a replaced client changed the item');
// It goes with the client when that leaves the bus.
second.connection.close_sync(null);
spinUntil(() => !item(), 'the item to go with its client');

// A client that does not answer the check loses the item and is told.
const silent = new Client({answersChecks: false});
check(silent.call('Attach') === 'ok', 'Attach failed');
(extension._topBar || extension._shell._topBar)._checkOwner();
spinUntil(() => !item(), 'the item to go with a client that does not answer');
silent.heardNow(["Detached('unresponsive',)"]);

// Disabling tells the attached client and takes the item and the object away.
check(stamplet.call('Attach') === 'ok', 'Attach failed');
extension.disable();
stamplet.heardNow(["Detached('disabled',)"]);
check(!item(), 'the item stayed after disable()');
check(stamplet.call('Attach') === 'error', 'the object stayed on the bus after disable()');
check(listener.heard.length === 0, `a bystander heard ${JSON.stringify(listener.heard)}`);
print(`PASS (${form})`);
