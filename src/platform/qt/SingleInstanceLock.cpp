#include "platform/qt/SingleInstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace stamplet {

SingleInstanceLock::SingleInstanceLock(QString path) : path_(std::move(path)) {}

QString SingleInstanceLock::defaultPath() {
    // A runtime directory that is set but unusable is reported by tryLock, not replaced: the
    // temporary folder is shared with other users and is only the fallback the XDG rules name
    // for an unset variable.
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty())
        return runtimeDir + QStringLiteral("/stamplet.lock");
    return QDir::tempPath() + QStringLiteral("/stamplet-%1.lock").arg(getuid());
}

SingleInstanceLock::Outcome SingleInstanceLock::tryLock() {
    lock_ = std::make_unique<QLockFile>(path_);
    // Only a dead holder makes a lock stale, never its age: a copy may run for months.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return Outcome::Acquired;
    // Only a lock file of our own means that a copy of ours runs: QLockFile also answers "held"
    // for a folder in the way, and in a shared folder another user could leave a file under
    // our name.
    struct stat info = {};
    if (lstat(QFile::encodeName(path_).constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return unusable(QString::fromLocal8Bit(std::strerror(EISDIR)));
        if (!S_ISREG(info.st_mode))
            return unusable(QStringLiteral("it is not a regular file"));
        if (info.st_uid != getuid())
            return unusable(QStringLiteral("it belongs to another user"));
    }
    if (lock_->error() == QLockFile::LockFailedError)
        return Outcome::HeldByAnotherCopy;
    return unusable(reasonForFailure());
}

SingleInstanceLock::Outcome SingleInstanceLock::unusable(const QString& why) {
    problem_ = QStringLiteral("cannot use the lock file %1: %2").arg(path_, why);
    return Outcome::Unusable;
}

QString SingleInstanceLock::reasonForFailure() const {
    // QLockFile does not keep the system's reason; asking the folder gives the usual ones
    // (missing, not a folder, read-only, no permission).
    const QByteArray folder = QFile::encodeName(QFileInfo(path_).absolutePath());
    struct stat info = {};
    if (stat(folder.constData(), &info) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISDIR(info.st_mode))
        return QString::fromLocal8Bit(std::strerror(ENOTDIR));
    if (access(folder.constData(), W_OK | X_OK) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return lock_ && lock_->error() == QLockFile::PermissionError
               ? QString::fromLocal8Bit(std::strerror(EACCES))
               : QStringLiteral("it cannot be created or read");
}

} // namespace stamplet
