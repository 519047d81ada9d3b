#include "platform/qt/SingleInstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <unistd.h>

namespace stamplet {

SingleInstanceLock::SingleInstanceLock(QString path) : path_(std::move(path)) {}

QString SingleInstanceLock::defaultPath() {
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty() && QFileInfo(runtimeDir).isDir())
        return runtimeDir + QStringLiteral("/stamplet.lock");
    // Without a runtime directory the temporary folder is shared, so the name carries the user.
    return QDir::tempPath() + QStringLiteral("/stamplet-%1.lock").arg(getuid());
}

bool SingleInstanceLock::tryLock() {
    lock_ = std::make_unique<QLockFile>(path_);
    // Only a dead holder makes a lock stale, never its age: a copy may run for months.
    lock_->setStaleLockTime(0);
    return lock_->tryLock(0);
}

} // namespace stamplet
