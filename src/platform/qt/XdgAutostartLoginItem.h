#pragma once

#include "core/ports/LoginItem.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace stamplet {

// Launch at login as an XDG autostart entry, $XDG_CONFIG_HOME/autostart/stamplet.desktop,
// that starts the given binary.
class XdgAutostartLoginItem : public LoginItem {
public:
    // `executable` is the binary's path as the file system spells it (bytes, which need not
    // be UTF-8), by default this binary's; `configHome` defaults to $XDG_CONFIG_HOME (or
    // ~/.config).
    explicit XdgAutostartLoginItem(QByteArray executable = {}, QString configHome = {});

    LoginItemStatus status() const override;
    // Writes the entry only when the launchers in use (GLib's, which GNOME, XFCE and others
    // use, and systemd's autostart generator, which systemd sessions of GNOME and KDE use) start
    // exactly this binary from it; otherwise fails and leaves the previous state as it was.
    LoginItemResult registerItem() override;
    LoginItemResult unregisterItem() override;

    QString entryPath() const;

    // The Exec value for one program path, quoted and escaped as desktop entries require, so
    // no character of the path can add arguments or reach a shell.
    static QString execValue(const QString& program);

    // Why no autostart entry can start the program at this path, or nothing when one can.
    static std::optional<QString> whyNoEntryCanStart(const QByteArray& program);

private:
    QByteArray executable_;
    QString configHome_;
};

} // namespace stamplet
