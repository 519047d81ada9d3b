#pragma once

#include <QObject>
#include <QString>

class QFileSystemWatcher;

namespace stamplet {

// Tells when the settings file may have changed on disk: written, replaced (as QSettings and
// editors do, by renaming a new file over it), created or deleted. It watches the file and the
// folder it is in, or, while that folder does not exist, the nearest folder above that does.
// Changes the program makes itself are reported too; a receiver compares before it acts.
class SettingsFileWatch : public QObject {
    Q_OBJECT

public:
    SettingsFileWatch(QString filePath, QObject* parent = nullptr);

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
