#include "platform/dbus/SessionBusAutolaunch.h"

#include <QByteArray>
#include <QFile>
#include <QtGlobal>
#include <sys/stat.h>
#include <unistd.h>

namespace stamplet {

namespace {

// The same test libdbus makes before it falls back to autolaunching: a socket of this user.
bool runtimeDirectoryHasBus() {
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    if (runtimeDir.isEmpty())
        return false;
    struct stat info = {};
    const QByteArray path = runtimeDir + "/bus";
    return stat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == getuid();
}

} // namespace

void SessionBusAutolaunch::preventWhenNoBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || runtimeDirectoryHasBus())
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("disabled:"));
}

} // namespace stamplet
