#include "platform/dbus/StatusNotifierItem.h"

#include "platform/dbus/DBusMenuExporter.h"
#include "platform/dbus/StatusNotifierItemAdaptor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMetaObject>
#include <QtEndian>
#include <array>
#include <atomic>
#include <utility>

namespace stamplet {

namespace {

constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* watcherPath = "/StatusNotifierWatcher";

// Every item of this process gets a name of its own, so an item that moves away and back
// never collides with its predecessor's name while the bus still releases it.
QString nextServiceName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

// Panels without our icon in their theme draw these. The light clock suits the dark panels
// that most desktops use; the panel cannot tell us its colour over D-Bus.
DBusImageList renderIconPixmaps() {
    const QString iconFile = QStringLiteral(":/stamplet/stamplet.svg");
    DBusImageList images;
    if (!QFile::exists(iconFile)) {
        return images; // a build without the program's resources, such as a test
    }
    const QIcon icon(iconFile);
    for (const int size : std::array{16, 22, 24, 32, 48}) {
        const QImage image =
            icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) {
            continue;
        }
        QByteArray pixels(static_cast<qsizetype>(image.sizeInBytes()), Qt::Uninitialized);
        auto* out = reinterpret_cast<quint32*>(pixels.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                *out++ = qToBigEndian(line[x]);
            }
        }
        images.append({image.width(), image.height(), pixels});
    }
    return images;
}

} // namespace

StatusNotifierItem::StatusNotifierItem(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), serviceName_(nextServiceName()),
      adaptor_(new StatusNotifierItemAdaptor(this)),
      menuExporter_(new DBusMenuExporter(bus_, QString::fromLatin1(menuPath), this)),
      iconPixmaps_(renderIconPixmaps()), popupMenu_([this](MenuAction action) {
          if (handlers_.menuActionChosen)
              handlers_.menuActionChosen(action);
      }) {
    registerStatusNotifierTypes();
    menuExporter_->setHandlers({
        [this](std::size_t index) {
            const std::vector<MenuEntry>& entries = menuExporter_->entries();
            if (index < entries.size() && handlers_.menuActionChosen) {
                handlers_.menuActionChosen(entries[index].action);
            }
        },
        [this] {
            if (handlers_.menuAboutToShow) {
                handlers_.menuAboutToShow();
            }
        },
    });
}

StatusNotifierItem::~StatusNotifierItem() {
    // Releasing the name is what tells the watcher and the panels that the item is gone.
    if (objectRegistered_) {
        bus_.unregisterObject(QString::fromLatin1(itemPath));
    }
    if (serviceRegistered_) {
        bus_.unregisterService(serviceName_);
    }
}

bool StatusNotifierItem::publish() {
    if (!bus_.isConnected()) {
        return false;
    }
    if (!objectRegistered_) {
        objectRegistered_ = bus_.registerObject(QString::fromLatin1(itemPath), this,
                                                QDBusConnection::ExportAdaptors);
    }
    if (!objectRegistered_ || !menuExporter_->exportMenu()) {
        return false;
    }
    if (!serviceRegistered_) {
        serviceRegistered_ = bus_.registerService(serviceName_);
    }
    return serviceRegistered_;
}

void StatusNotifierItem::registerWithWatcher() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(watcherService), QString::fromLatin1(watcherPath),
        QString::fromLatin1(watcherService), QStringLiteral("RegisterStatusNotifierItem"));
    call << serviceName_;
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (finished->isError()) {
                    Q_EMIT registrationFailed();
                }
            });
}

void StatusNotifierItem::setTitle(const std::string& title) {
    const QString label = QString::fromStdString(title);
    if (label == label_) {
        return;
    }
    label_ = label;
    announceLabelChange();
}

void StatusNotifierItem::setHandlers(Handlers handlers) {
    handlers_ = std::move(handlers);
}

void StatusNotifierItem::setMenu(const std::vector<MenuEntry>& entries) {
    menuExporter_->setEntries(entries);
    popupMenu_.setEntries(entries);
}

void StatusNotifierItem::setMenuEntryChecked(std::size_t index, bool checked) {
    menuExporter_->setChecked(index, checked);
    popupMenu_.setChecked(index, checked);
}

// Only panels that leave the menu to the item call ContextMenu; they get a menu of our own
// where they asked for it.
void StatusNotifierItem::popUpMenu() {
    popupMenu_.popup(menuPosition_.value_or(QCursor::pos()));
}

QString StatusNotifierItem::labelGuide() {
    // The widest label there is, so that panels can keep the room steady.
    return QStringLiteral(" 2000-00-00T00:00:00.000Z");
}

DBusToolTip StatusNotifierItem::toolTip() const {
    return {QString::fromLatin1("stamplet-symbolic"), iconPixmaps_, label_.trimmed(), QString()};
}

void StatusNotifierItem::activate() {
    deliverClick(ClickKind::Left);
}

// GNOME's AppIndicator extension opens the menu on a single left click and activates only on
// a double click, so the middle click copies as well.
void StatusNotifierItem::secondaryActivate() {
    deliverClick(ClickKind::Other);
}

void StatusNotifierItem::contextMenu(int x, int y) {
    menuPosition_ = QPoint(x, y);
    deliverClick(ClickKind::Right);
}

void StatusNotifierItem::deliverClick(ClickKind kind) {
    // Answer the panel first: the click may open a menu or a window.
    QMetaObject::invokeMethod(
        this,
        [this, kind] {
            if (handlers_.clicked) {
                handlers_.clicked(kind);
            }
        },
        Qt::QueuedConnection);
}

void StatusNotifierItem::announceLabelChange() {
    // Hosts listen to different signals: the AppIndicator extension and MATE to
    // XAyatanaNewLabel, Plasma and XFCE to NewToolTip, GDBus-based proxies to PropertiesChanged.
    Q_EMIT adaptor_->XAyatanaNewLabel(label_, labelGuide());
    Q_EMIT adaptor_->NewToolTip();
    QDBusMessage changed = QDBusMessage::createSignal(QString::fromLatin1(itemPath),
                                                      QString::fromLatin1(propertiesInterface),
                                                      QStringLiteral("PropertiesChanged"));
    const QVariantMap values{{QStringLiteral("XAyatanaLabel"), label_},
                             {QStringLiteral("ToolTip"), QVariant::fromValue(toolTip())}};
    changed << QString::fromLatin1(StatusNotifierItemAdaptor::interfaceName) << values
            << QStringList();
    bus_.send(changed);
}

} // namespace stamplet
