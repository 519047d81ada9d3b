/*
 * Extends the base adaptor with a text label, its width guide and a change signal, reading through
 * the inherited item_. The introspection text here replaces the inherited one, so it has to repeat
 * the common part.
 */
#pragma once

#include "platform/dbus/StatusNotifierItemAdaptor.h"

#include <QString>

namespace stamplet {

// The interface with the XAyatana label extension that GNOME's AppIndicator extension and MATE's
// indicator applet draw next to the icon.
class LabelledStatusNotifierItemAdaptor : public StatusNotifierItemAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_CLASSINFO(
        "D-Bus Introspection",
        "  <interface name=\"org.kde.StatusNotifierItem\">\n" STAMPLET_SNI_COMMON_INTROSPECTION
        "    <property name=\"XAyatanaLabel\" type=\"s\" access=\"read\"/>\n"
        "    <property name=\"XAyatanaLabelGuide\" type=\"s\" access=\"read\"/>\n"
        "    <signal name=\"XAyatanaNewLabel\">\n"
        "      <arg name=\"label\" type=\"s\"/>\n"
        "      <arg name=\"guide\" type=\"s\"/>\n"
        "    </signal>\n"
        "  </interface>\n")
    Q_PROPERTY(QString XAyatanaLabel READ label)
    Q_PROPERTY(QString XAyatanaLabelGuide READ labelGuide)

public:
    using StatusNotifierItemAdaptor::StatusNotifierItemAdaptor;

    // Padded while a copy is being confirmed, so it can be longer than the state's title.
    QString label() const;
    QString labelGuide() const;

Q_SIGNALS:
    // Carries both texts, so a host can redraw without reading the properties back.
    void XAyatanaNewLabel(const QString& label, const QString& guide);
};

} // namespace stamplet
