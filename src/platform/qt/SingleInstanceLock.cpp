#include "platform/qt/SingleInstanceLock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stamplet {

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// What is wrong with something at the lock's path that is not a regular file; nothing such is
// ever opened, so a FIFO cannot block us and a link cannot lead us into a device.
QString notARegularFile(mode_t mode) {
    if (S_ISDIR(mode))
        return systemReason(EISDIR);
    if (S_ISLNK(mode))
        return QStringLiteral("it is a symbolic link");
    return QStringLiteral("it is not a regular file");
}

} // namespace

SingleInstanceLock::SingleInstanceLock(QString path) : path_(std::move(path)) {}

SingleInstanceLock::~SingleInstanceLock() {
    release();
}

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
    release();
    const QByteArray path = QFile::encodeName(path_);
    struct stat info = {};
    // A runtime directory of another user (XDG_RUNTIME_DIR kept through sudo, say) is not used:
    // our file there would block that user's own copy. A shared folder with the sticky bit (the
    // temporary folder, where the name holds the user id) is fine, as the file must be ours.
    const QByteArray folder = QFile::encodeName(QFileInfo(path_).absolutePath());
    if (stat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid != getuid() &&
        (info.st_mode & S_ISVTX) == 0)
        return unusable(QStringLiteral("its folder belongs to another user"));
    if (lstat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return unusable(notARegularFile(info.st_mode));
    // The checks above and below bracket the open: something put at the path in between is
    // neither followed (O_NOFOLLOW) nor waited for (O_NONBLOCK), and is refused by fstat.
    fd_ = open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
               0600);
    if (fd_ < 0)
        return unusable(errno == ELOOP ? notARegularFile(S_IFLNK) : systemReason(errno));
    if (fstat(fd_, &info) != 0)
        return unusable(systemReason(errno));
    if (!S_ISREG(info.st_mode))
        return unusable(notARegularFile(info.st_mode));
    // In a shared folder another user could leave a file under our name; only our own file
    // can be held by a copy of ours.
    if (info.st_uid != getuid())
        return unusable(QStringLiteral("it belongs to another user"));
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            return unusable(systemReason(errno));
        release();
        return Outcome::HeldByAnotherCopy;
    }
    recordHolder();
    return Outcome::Acquired;
}

// The holder's process id, in the form QLockFile reads: an earlier Stamplet, which locked with
// QLockFile, still running when a new one starts, then sees a live holder instead of a stale
// file. It also tells a person who looks which process holds the lock.
void SingleInstanceLock::recordHolder() const {
    const QByteArray holder = QByteArray::number(getpid()) + "\nstamplet\n\n";
    if (ftruncate(fd_, 0) != 0)
        return;
    [[maybe_unused]] const auto written =
        pwrite(fd_, holder.constData(), static_cast<std::size_t>(holder.size()), 0);
}

SingleInstanceLock::Outcome SingleInstanceLock::unusable(const QString& why) {
    release();
    problem_ = QStringLiteral("cannot use the lock file %1: %2").arg(path_, why);
    return Outcome::Unusable;
}

// Closing the file releases the lock. The file itself stays: removing it would let a copy that
// opened it just before lock the removed file while the next copy locks a new one.
void SingleInstanceLock::release() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

} // namespace stamplet
