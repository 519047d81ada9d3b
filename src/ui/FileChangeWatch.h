#pragma once

#include <QObject>
#include <QString>

class QFileSystemWatcher;

namespace stamplet {

// Tells when a file may have changed on disk (the settings file, the system's zone file):
// written, replaced (as QSettings, editors and `timedatectl` do, by renaming a new file over it),
// created or deleted. It watches the file and the
// folder it is in, or, while that folder does not exist, the nearest folder above that does.
// Changes the program makes itself are reported too; a receiver compares before it acts.
class FileChangeWatch : public QObject {
    Q_OBJECT

public:
    FileChangeWatch(QString filePath, QObject* parent = nullptr);

Q_SIGNALS:
    void changed();

private:
    // Watches what exists now of the file and its folders; a replaced file is a new one to
    // watch.
    void watchWhatExists();
    void somethingChanged();

    QString m_filePath;
    QFileSystemWatcher* m_watcher = nullptr;
};

} // namespace stamplet
