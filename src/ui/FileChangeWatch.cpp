/*
 * Keeps a file system watcher pointed at the file and its nearest existing folder, and passes on
 * what it reports as one signal. Every report first renews the set of watched paths, because files
 * and folders may have come or gone.
 */
#include "ui/FileChangeWatch.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <utility>

namespace stamplet {

FileChangeWatch::FileChangeWatch(QString filePath, QObject* parent)
    : QObject(parent), m_filePath(std::move(filePath)), m_watcher(new QFileSystemWatcher(this)) {
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &FileChangeWatch::somethingChanged);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &FileChangeWatch::somethingChanged);
    watchWhatExists();
}

void FileChangeWatch::watchWhatExists() {
    QStringList wanted;
    const QFileInfo file(m_filePath);
    if (file.exists())
        wanted << file.absoluteFilePath();
    // If the file's folder a/b/c is missing but a/b exists, a/b is watched; creating c then
    // triggers a report, and the next pass moves the watch down to c.
    QDir folder = file.absoluteDir();
    while (!folder.exists() && !folder.isRoot())
        folder.setPath(QFileInfo(folder.absolutePath()).absolutePath());
    wanted << folder.absolutePath();

    // Only the differences are applied, so paths that stay wanted are watched without a gap.
    QStringList stale = m_watcher->files() + m_watcher->directories();
    for (const QString& path : std::as_const(wanted))
        stale.removeAll(path);
    if (!stale.isEmpty())
        m_watcher->removePaths(stale);
    QStringList missing;
    for (const QString& path : std::as_const(wanted)) {
        if (!m_watcher->files().contains(path) && !m_watcher->directories().contains(path))
            missing << path;
    }
    if (!missing.isEmpty())
        m_watcher->addPaths(missing);
}

void FileChangeWatch::somethingChanged() {
    watchWhatExists();
    Q_EMIT changed();
}

} // namespace stamplet
