#pragma once

#include "core/ports/SettingsStore.h"

#include <QString>
#include <QVariant>

namespace stamplet {

// The settings store as one INI file read and written through QSettings. Each call opens the
// file afresh; QSettings notices when another process has changed it and re-reads it. Reading
// never writes. A write goes to a temporary file that replaces the old one only once complete
// (QSettings' atomic sync), so a crash mid-write leaves the previous file intact.
//
// Only a regular file of at most 64 KiB (reached through links or not) is read, and without
// waiting; anything else at the path reads as no settings and is never replaced by a write,
// which then fails.
class QSettingsStore final : public SettingsStore {
public:
    explicit QSettingsStore(QString filePath);

    // $XDG_CONFIG_HOME/stamplet/stamplet.conf (~/.config when the variable is unset), taken
    // from the environment at each call.
    static QString defaultFilePath();

    std::optional<bool> boolValue(std::string_view key) const override;
    std::optional<double> doubleValue(std::string_view key) const override;
    std::optional<std::string> stringValue(std::string_view key) const override;
    std::optional<std::vector<std::uint8_t>> bytesValue(std::string_view key) const override;

    bool setBool(std::string_view key, bool value) override;
    bool setDouble(std::string_view key, double value) override;
    bool setString(std::string_view key, std::string_view value) override;
    bool setBytes(std::string_view key, const std::vector<std::uint8_t>& value) override;
    bool remove(std::string_view key) override;
    std::string location() const override; // the file's path

private:
    QVariant read(std::string_view key) const;
    bool write(std::string_view key, const QVariant& value);

    QString m_filePath;
};

} // namespace stamplet
