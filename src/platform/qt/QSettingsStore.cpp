#include "platform/qt/QSettingsStore.h"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace stamplet {

namespace {

QString keyName(std::string_view key) {
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

bool isNumberType(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// The six settings as Stamplet writes them take about 300 bytes. This leaves room for comments
// and keys added by hand many times over, and is cheap to read at every pill; a larger file is no
// settings file of ours (a log or a disk image saved under the name, say), reads as no settings and
// is never replaced by a write.
constexpr off_t maxFileBytes = 64 * 1024;

bool isUsableFile(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_size <= maxFileBytes;
}

// The settings file, opened for reading only when it is a regular file of at most maxFileBytes.
// It may be a link to a file elsewhere (a settings folder kept under version control), but a
// FIFO, which would block the open, or a device, which may never end, is not even opened.
class OpenedSettingsFile {
public:
    explicit OpenedSettingsFile(const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        struct stat info = {};
        if (stat(name.constData(), &info) != 0 || !isUsableFile(info))
            return;
        // Should the file be swapped between the look and the open, the open still does not
        // wait, and what was opened is looked at again.
        fd_ = open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd_ >= 0 && (fstat(fd_, &info) != 0 || !isUsableFile(info))) {
            close(fd_);
            fd_ = -1;
        }
        if (fd_ >= 0)
            moveToAFreshNumber();
    }
    ~OpenedSettingsFile() {
        if (fd_ >= 0)
            close(fd_);
    }
    OpenedSettingsFile(const OpenedSettingsFile&) = delete;
    OpenedSettingsFile& operator=(const OpenedSettingsFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    // The opened file by a name that QSettings can read: whatever is at the path by then,
    // QSettings reads the very file that was checked.
    QString nameOfTheOpenedFile() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }

private:
    // QSettings keeps the files it read in a process-wide cache by name, and reads one again
    // only when its size or modification time (to the millisecond) changed. A file rewritten
    // within one tick of the file system's clock with a value of the same length (one colour
    // for another) would then read as before. Each read names the file by another descriptor
    // number, in turn over more numbers than the cache holds files, so it is always parsed
    // afresh; where no such number is free, the first one is kept.
    void moveToAFreshNumber() {
        static std::atomic<unsigned> nextSlot{0};
        constexpr int firstNumber = 64;
        constexpr unsigned numbers = 128;
        const int moved = fcntl(fd_, F_DUPFD_CLOEXEC, firstNumber + int(nextSlot++ % numbers));
        if (moved < 0)
            return;
        close(fd_);
        fd_ = moved;
    }

    int fd_ = -1;
};

// A write reads the file, merges the change and replaces the file, holding QSettings' lock
// file beside it meanwhile. Both must be regular files or absent: anything else would block
// or never end the same way as a read, and a file too large to be read is not ours to replace.
bool mayBeRewritten(const QString& path) {
    struct stat info = {};
    if (stat(QFile::encodeName(path).constData(), &info) == 0 && !isUsableFile(info))
        return false;
    const QByteArray lockName = QFile::encodeName(path + QStringLiteral(".lock"));
    return lstat(lockName.constData(), &info) != 0 || S_ISREG(info.st_mode);
}

} // namespace

QSettingsStore::QSettingsStore(QString filePath) : m_filePath(std::move(filePath)) {}

QString QSettingsStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/stamplet/stamplet.conf");
}

QVariant QSettingsStore::read(std::string_view key) const {
    // A fresh QSettings per read: it re-reads the file when it changed on disk. A missing,
    // unreadable, unusable or malformed file simply yields no (or unusable) values; its status
    // is not an error here.
    const OpenedSettingsFile file(m_filePath);
    if (!file.isOpen())
        return {};
    const QSettings settings(file.nameOfTheOpenedFile(), QSettings::IniFormat);
    return settings.value(keyName(key));
}

bool QSettingsStore::write(std::string_view key, const QVariant& value) {
    if (key.empty())
        return false; // QSettings would take an empty key to mean every key
    if (!mayBeRewritten(m_filePath))
        return false;
    QSettings settings(m_filePath, QSettings::IniFormat);
    // Write to a temporary file and rename it over the old one, never in place: a crash or a
    // full disk then leaves the previous settings rather than a truncated file.
    settings.setAtomicSyncRequired(true);
    if (value.isValid())
        settings.setValue(keyName(key), value);
    else
        settings.remove(keyName(key));
    settings.sync();
    // A damaged file gives a format error as it is read, yet the write replaces it with a
    // whole one; only an access error means the value was not stored.
    return settings.status() != QSettings::AccessError;
}

// The INI file keeps no value kinds: a value written in this process comes back typed, one
// read from the file comes back as text. Both spellings of each kind are accepted.

std::optional<bool> QSettingsStore::boolValue(std::string_view key) const {
    const QVariant value = read(key);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return std::nullopt;
}

std::optional<double> QSettingsStore::doubleValue(std::string_view key) const {
    const QVariant value = read(key);
    if (isNumberType(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double number = value.toString().toDouble(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

std::optional<std::string> QSettingsStore::stringValue(std::string_view key) const {
    const QVariant value = read(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString().toStdString();
}

std::optional<std::vector<std::uint8_t>> QSettingsStore::bytesValue(std::string_view key) const {
    const QVariant value = read(key);
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QByteArray bytes = value.toByteArray();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool QSettingsStore::setBool(std::string_view key, bool value) {
    return write(key, QVariant(value));
}

bool QSettingsStore::setDouble(std::string_view key, double value) {
    return write(key, QVariant(value));
}

bool QSettingsStore::setString(std::string_view key, std::string_view value) {
    return write(key, QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

bool QSettingsStore::setBytes(std::string_view key, const std::vector<std::uint8_t>& value) {
    return write(key, QByteArray(reinterpret_cast<const char*>(value.data()),
                                 static_cast<qsizetype>(value.size())));
}

bool QSettingsStore::remove(std::string_view key) {
    return write(key, QVariant());
}

std::string QSettingsStore::location() const {
    return m_filePath.toStdString();
}

} // namespace stamplet
