#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// A settings file of one test's own, in a fresh folder, to hand to a QSettingsStore: the
// user's real settings are never touched, and the process environment stays as it is.
class TempSettingsFile {
public:
    TempSettingsFile() = default;
    // In a fresh folder below PARENT (the system's temporary folder when empty).
    explicit TempSettingsFile(const QString& parent)
        : m_dir(parent.isEmpty() ? QDir::tempPath() + QStringLiteral("/XXXXXX")
                                 : parent + QStringLiteral("/stamplet-test-XXXXXX")) {}

    ~TempSettingsFile() {
        // A test may leave the file unreadable; make sure it can be cleaned up.
        QFile::setPermissions(settingsFile(), QFile::ReadOwner | QFile::WriteOwner);
    }

    TempSettingsFile(const TempSettingsFile&) = delete;
    TempSettingsFile& operator=(const TempSettingsFile&) = delete;

    QString settingsFile() const {
        return m_dir.path() + QStringLiteral("/stamplet/stamplet.conf");
    }

    // Writes the file as another process would, some time after the previous write. QSettings
    // tells a changed file by its size and modification time, and file systems stamp times by
    // the clock tick, so two writes within a few milliseconds could otherwise look like one.
    void write(const QByteArray& content) {
        QDir().mkpath(QFileInfo(settingsFile()).path());
        QFile file(settingsFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(content);
        // Flushed first: data still buffered would reach the disk at close and stamp the
        // file with the current time again.
        file.flush();
        m_lastWrite =
            (m_lastWrite.isValid() ? m_lastWrite : QDateTime::currentDateTime()).addSecs(1);
        file.setFileTime(m_lastWrite, QFileDevice::FileModificationTime);
    }

    QByteArray read() const {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool exists() const { return QFileInfo::exists(settingsFile()); }

private:
    QTemporaryDir m_dir;
    QDateTime m_lastWrite;
};
