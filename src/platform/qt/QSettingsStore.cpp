#include "platform/qt/QSettingsStore.h"

#include <QByteArray>
#include <QSettings>
#include <QStandardPaths>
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

} // namespace

QSettingsStore::QSettingsStore(QString filePath) : m_filePath(std::move(filePath)) {}

QString QSettingsStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/stamplet/stamplet.conf");
}

QVariant QSettingsStore::read(std::string_view key) const {
    // A fresh QSettings per read: it re-reads the file when it changed on disk. An unreadable
    // or malformed file simply yields no (or unusable) values; its status is not an error here.
    const QSettings settings(m_filePath, QSettings::IniFormat);
    return settings.value(keyName(key));
}

bool QSettingsStore::write(std::string_view key, const QVariant& value) {
    if (key.empty())
        return false; // QSettings would take an empty key to mean every key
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
