#include "app/tray/QtWarningFilter.h"

#include "platform/x11/X11DisplayLoss.h"

#include <QString>
#include <QtGlobal>

namespace stamplet {

namespace {

QtMessageHandler qtHandler = nullptr;

// "QStandardPaths: error creating runtime directory '…' (…)", "… is not owned by UID …", "wrong
// permissions on runtime directory …", "XDG_RUNTIME_DIR not set, defaulting to …". The lock
// then says in one line what it cannot use; where it can (Qt repaired the permissions, or the
// variable is unset and the XDG fallback applies), nothing needs saying.
bool isAboutTheRuntimeDirectory(const QString& message) {
    return message.startsWith(QLatin1String("QStandardPaths: ")) &&
           (message.contains(QLatin1String("runtime directory")) ||
            message.contains(QLatin1String("XDG_RUNTIME_DIR")));
}

void filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (isAboutTheRuntimeDirectory(message))
        return;
    // Qt ends the process right after this warning; the program's Xlib connections may notice
    // the same loss at the same moment, and only one of them is to say it.
    if (message.startsWith(QLatin1String("The X11 connection broke")))
        X11DisplayLoss::reportAndQuit();
    qtHandler(type, context, message);
}

} // namespace

void QtWarningFilter::install() {
    qtHandler = qInstallMessageHandler(filter);
}

} // namespace stamplet
