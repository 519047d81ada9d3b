// A stand-in for systemd-timedated on the test's own "system" bus (DBUS_SYSTEM_BUS_ADDRESS): it
// owns org.freedesktop.timedate1 and, for each zone name it reads on standard input, sets its
// Timezone property and announces it with PropertiesChanged, as timedated does after
// `timedatectl set-timezone`. Prints "owned" once it owns the name, "announced NAME" after each.
// Run: gjs fake_timedated.js [FIRST_ZONE]
const {Gio, GLib} = imports.gi;

const interfaceXml = `<node>
  <interface name="org.freedesktop.timedate1">
    <property name="Timezone" type="s" access="read"/>
  </interface>
</node>`;

let zone = ARGV[0] || 'UTC';
const loop = new GLib.MainLoop(null, false);
const bus = Gio.bus_get_sync(Gio.BusType.SYSTEM, null);
const exported = Gio.DBusExportedObject.wrapJSObject(interfaceXml, {
    get Timezone() {
        return zone;
    },
});
exported.export(bus, '/org/freedesktop/timedate1');
Gio.bus_own_name_on_connection(bus, 'org.freedesktop.timedate1', Gio.BusNameOwnerFlags.NONE,
    () => print('owned'), () => loop.quit());

const input = new Gio.DataInputStream({
    base_stream: new Gio.UnixInputStream({fd: 0, close_fd: false}),
});
function readNextZone() {
    input.read_line_async(GLib.PRIORITY_DEFAULT, null, (stream, result) => {
        const [line] = stream.read_line_finish_utf8(result);
        if (line === null) {
            loop.quit();
            return;
        }
        zone = line.trim();
        exported.emit_property_changed('Timezone', new GLib.Variant('s', zone));
        exported.flush();
        print(`announced ${zone}`);
        readNextZone();
    });
}
readNextZone();
loop.run();
