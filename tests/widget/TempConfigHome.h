#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>

// A private $XDG_CONFIG_HOME for one test, so that the settings file is the test's own and the
// user's real settings are never touched. The earlier value comes back when it goes.
class TempConfigHome {
public:
    TempConfigHome()
        : m_hadEarlier(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
          m_earlier(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
    }

    ~TempConfigHome() {
        // A test may leave the file unreadable; make sure it can be cleaned up.
        QFile::setPermissions(settingsFile(), QFile::ReadOwner | QFile::WriteOwner);
        if (m_hadEarlier)
            qputenv("XDG_CONFIG_HOME", m_earlier);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    TempConfigHome(const TempConfigHome&) = delete;
    TempConfigHome& operator=(const TempConfigHome&) = delete;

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
    bool m_hadEarlier;
    QByteArray m_earlier;
};
