/*
 * Serves a tray item on D-Bus as org.kde.StatusNotifierItem. Properties that stay the same are
 * answered here as constants, while icon and tooltip reads and clicks go to the StatusNotifierItem
 * that holds the state. In the other direction, the item updates its state first and then emits
 * NewIcon or NewToolTip, which carry no value, so hosts read the property again. The introspection
 * text, the Q_PROPERTY list and the slots each describe the same interface, so a change to one has
 * to be made in the others too.
 */
#pragma once

#include "platform/dbus/StatusNotifierTypes.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QString>

// What every item offers, for the introspection data of this adaptor and of
// LabelledStatusNotifierItemAdaptor.
#define STAMPLET_SNI_COMMON_INTROSPECTION                                                          \
    "    <property name=\"Category\" type=\"s\" access=\"read\"/>\n"                               \
    "    <property name=\"Id\" type=\"s\" access=\"read\"/>\n"                                     \
    "    <property name=\"Title\" type=\"s\" access=\"read\"/>\n"                                  \
    "    <property name=\"Status\" type=\"s\" access=\"read\"/>\n"                                 \
    "    <property name=\"WindowId\" type=\"i\" access=\"read\"/>\n"                               \
    "    <property name=\"IconThemePath\" type=\"s\" access=\"read\"/>\n"                          \
    "    <property name=\"Menu\" type=\"o\" access=\"read\"/>\n"                                   \
    "    <property name=\"ItemIsMenu\" type=\"b\" access=\"read\"/>\n"                             \
    "    <property name=\"IconName\" type=\"s\" access=\"read\"/>\n"                               \
    "    <property name=\"IconPixmap\" type=\"a(iiay)\" access=\"read\"/>\n"                       \
    "    <property name=\"OverlayIconName\" type=\"s\" access=\"read\"/>\n"                        \
    "    <property name=\"OverlayIconPixmap\" type=\"a(iiay)\" access=\"read\"/>\n"                \
    "    <property name=\"AttentionIconName\" type=\"s\" access=\"read\"/>\n"                      \
    "    <property name=\"AttentionIconPixmap\" type=\"a(iiay)\" access=\"read\"/>\n"              \
    "    <property name=\"AttentionMovieName\" type=\"s\" access=\"read\"/>\n"                     \
    "    <property name=\"ToolTip\" type=\"(sa(iiay)ss)\" access=\"read\"/>\n"                     \
    "    <method name=\"ContextMenu\">\n"                                                          \
    "      <arg name=\"x\" type=\"i\" direction=\"in\"/>\n"                                        \
    "      <arg name=\"y\" type=\"i\" direction=\"in\"/>\n"                                        \
    "    </method>\n"                                                                              \
    "    <method name=\"Activate\">\n"                                                             \
    "      <arg name=\"x\" type=\"i\" direction=\"in\"/>\n"                                        \
    "      <arg name=\"y\" type=\"i\" direction=\"in\"/>\n"                                        \
    "    </method>\n"                                                                              \
    "    <method name=\"SecondaryActivate\">\n"                                                    \
    "      <arg name=\"x\" type=\"i\" direction=\"in\"/>\n"                                        \
    "      <arg name=\"y\" type=\"i\" direction=\"in\"/>\n"                                        \
    "    </method>\n"                                                                              \
    "    <method name=\"XAyatanaSecondaryActivate\">\n"                                            \
    "      <arg name=\"timestamp\" type=\"u\" direction=\"in\"/>\n"                                \
    "    </method>\n"                                                                              \
    "    <method name=\"Scroll\">\n"                                                               \
    "      <arg name=\"delta\" type=\"i\" direction=\"in\"/>\n"                                    \
    "      <arg name=\"orientation\" type=\"s\" direction=\"in\"/>\n"                              \
    "    </method>\n"                                                                              \
    "    <signal name=\"NewTitle\"/>\n"                                                            \
    "    <signal name=\"NewIcon\"/>\n"                                                             \
    "    <signal name=\"NewAttentionIcon\"/>\n"                                                    \
    "    <signal name=\"NewOverlayIcon\"/>\n"                                                      \
    "    <signal name=\"NewToolTip\"/>\n"                                                          \
    "    <signal name=\"NewStatus\">\n"                                                            \
    "      <arg name=\"status\" type=\"s\"/>\n"                                                    \
    "    </signal>\n"

namespace stamplet {

// Declared only, because StatusNotifierItem.h forward-declares the adaptors in turn; the calls
// through item_ therefore sit in the .cpp file.
class StatusNotifierItem;

// The org.kde.StatusNotifierItem interface of a StatusNotifierItem, without a text label: for
// MATE's Notification Area, which draws an item's label instead of its icon, so that an empty
// label leaves a 2-3 pixel sliver (a GTK button hides its image once it has a label).
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_CLASSINFO(
        "D-Bus Introspection",
        "  <interface name=\"org.kde.StatusNotifierItem\">\n" STAMPLET_SNI_COMMON_INTROSPECTION
        "  </interface>\n")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ iconThemePath)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(stamplet::DBusImageList IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ emptyText)
    Q_PROPERTY(stamplet::DBusImageList OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ emptyText)
    Q_PROPERTY(stamplet::DBusImageList AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ emptyText)
    Q_PROPERTY(stamplet::DBusToolTip ToolTip READ toolTip)

public:
    // StatusNotifierItem puts this name into PropertiesChanged, so it must equal the "D-Bus
    // Interface" class info above.
    static constexpr const char* interfaceName = "org.kde.StatusNotifierItem";

    // Serves the item on the given object (the item itself, or another face of it).
    StatusNotifierItemAdaptor(StatusNotifierItem* item, QObject* face);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    // Identifies the program to hosts, so it should stay the same from one run to the next; both
    // faces of the item return it.
    QString id() const { return QStringLiteral("stamplet"); }
    // The program's name, not the changing text: that travels in the tooltip's title and, on the
    // labelled face, in XAyatanaLabel.
    QString title() const { return QStringLiteral("Stamplet"); }
    // Constant, because hosts may hide an item that reports itself as passive.
    QString status() const { return QStringLiteral("Active"); }
    // Zero tells hosts that the item has no window to offer.
    int windowId() const { return 0; }
    // Shared by the overlay and attention names: the item shows its states by changing the main
    // icon instead.
    QString emptyText() const { return {}; }
    // The path at which the item's DBusMenuExporter serves the menu, the same for both faces.
    QDBusObjectPath menu() const;
    // With true, a host may open the menu on a left click instead of calling Activate, and the
    // click would not arrive as ClickKind::Left.
    bool itemIsMenu() const { return false; }
    QString iconName() const;
    QString iconThemePath() const;
    // Rendered again when the cue changes, in up to five sizes from 16 to 48 pixels; the list is
    // empty when no size could be rendered.
    DBusImageList iconPixmap() const;
    // An empty list of the proper type still goes out with the signature a(iiay) that the
    // introspection promises.
    DBusImageList noPixmaps() const { return {}; }
    // Built anew on each read, so the description reflects the details at that moment. Its title
    // is the trimmed label, which is how the unlabelled face still shows the value.
    DBusToolTip toolTip() const;

public Q_SLOTS:
    // Slot names are the D-Bus method names, hence the capitals, and the argument types give the
    // signature. The coordinates are where popUpMenu() later opens the item's own menu.
    void ContextMenu(int x, int y);
    // Arrives at the click handler as ClickKind::Left; the position is not used.
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    // The same action as SecondaryActivate, for hosts that send a timestamp instead of a position;
    // uint matches the "u" in the introspection.
    void XAyatanaSecondaryActivate(uint timestamp);
    // Present although it does nothing, so that a host's call gets an ordinary reply rather than
    // an unknown-method error.
    void Scroll(int delta, const QString& orientation);

Q_SIGNALS:
    // Title is constant, so it has no change to announce; the same holds for the attention,
    // overlay and status signals below.
    void NewTitle();
    // Emitted on both adaptors once the cue and the pixmaps are replaced, since a host may read
    // them back at once.
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    // Follows a label change, or a refresh that finds the description different from the one last
    // announced.
    void NewToolTip();
    void NewStatus(const QString& status);

protected:
    // Not owned. It must outlive the adaptor, which holds because the face is the item itself or a
    // member of it.
    StatusNotifierItem* item_;
};

} // namespace stamplet
