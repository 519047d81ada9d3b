#pragma once

#include "core/ports/LoginItem.h"

#include <QString>

namespace stamplet {

// Launch at login as an XDG autostart entry, $XDG_CONFIG_HOME/autostart/stamplet.desktop,
// that starts the given binary.
class XdgAutostartLoginItem : public LoginItem {
public:
    // `configHome` defaults to $XDG_CONFIG_HOME (or ~/.config), `executable` to this binary.
    explicit XdgAutostartLoginItem(QString executable = {}, QString configHome = {});

    LoginItemStatus status() const override;
    LoginItemResult registerItem() override;
    LoginItemResult unregisterItem() override;

    QString entryPath() const;

    // The Exec value for one program path, quoted and escaped as desktop entries require, so
    // no character of the path can add arguments or reach a shell.
    static QString execValue(const QString& program);

private:
    QString executable_;
    QString configHome_;
};

} // namespace stamplet
