#pragma once

#include <QByteArray>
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

    void write(const QByteArray& content) const {
        QDir().mkpath(QFileInfo(settingsFile()).path());
        QFile file(settingsFile());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }

    QByteArray read() const {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool exists() const { return QFileInfo::exists(settingsFile()); }

private:
    QTemporaryDir m_dir;
    bool m_hadEarlier;
    QByteArray m_earlier;
};
