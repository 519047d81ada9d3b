// What the GJS runs of the extension share: failing with the form named, waiting on the main
// loop with a deadline, and a bus connection of a client of its own, as a second program has.
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import System from 'system';

// checks(FORM): fail, check and spinUntil for the run of that form of the extension.
export function checks(form) {
    function fail(message) {
        printerr(`FAIL (${form}): ${message}`);
        System.exit(1);
    }

    function check(condition, message) {
        if (!condition)
            fail(message);
    }

    // Runs the main loop until `condition` holds; the bus traffic of both ends goes through it.
    function spinUntil(condition, what) {
        const deadline = GLib.get_monotonic_time() + 10 * GLib.USEC_PER_SEC;
        const context = GLib.MainContext.default();
        while (!condition()) {
            if (GLib.get_monotonic_time() > deadline)
                fail(`timed out waiting for ${what}`);
            if (!context.iteration(false))
                GLib.usleep(1000);
        }
    }

    return {fail, check, spinUntil};
}

// A connection to the test's session bus of its own, with a unique name of its own.
export function connectAsAnotherClient() {
    return Gio.DBusConnection.new_for_address_sync(
        Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION, null),
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, null, null);
}
