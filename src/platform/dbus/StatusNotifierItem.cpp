#include "platform/dbus/StatusNotifierItem.h"

#include "platform/dbus/DBusMenuExporter.h"
#include "platform/dbus/LabelledStatusNotifierItemAdaptor.h"
#include "platform/dbus/StatusNotifierItemAdaptor.h"
#include "platform/qt/LabelPadding.h"
#include "platform/qt/PanelIcon.h"

#include <QCursor>
#include <QDBusMessage>
#include <QImage>
#include <QMetaObject>
#include <QtEndian>
#include <array>
#include <utility>

namespace stamplet {

namespace {

constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";

// Panels that cannot find our icons by name draw these. The light clock suits the dark panels
// that most desktops use; the panel cannot tell us its colour over D-Bus.
DBusImageList renderIconPixmaps(PanelIconCue cue) {
    DBusImageList images;
    const QColor colour = PanelIcon::colourFor(Qt::black);
    for (const int size : std::array{16, 22, 24, 32, 48}) {
        const QImage image = PanelIcon::render(cue, colour, size);
        if (image.isNull()) {
            continue; // a build without the program's resources, such as a test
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
    : QObject(parent), bus_(std::move(bus)),
      adaptor_(new LabelledStatusNotifierItemAdaptor(this, this)),
      unlabelledAdaptor_(new StatusNotifierItemAdaptor(this, &unlabelledFace_)),
      menuExporter_(new DBusMenuExporter(bus_, QString::fromLatin1(menuPath), this)),
      iconThemePath_(PanelIcon::themeDirectory()), iconPixmaps_(renderIconPixmaps(cue_)),
      popupMenu_([this](MenuAction action) {
          if (handlers_.menuActionChosen)
              handlers_.menuActionChosen(action);
      }) {
    registerStatusNotifierTypes();
    toolTipRefreshTimer_.setInterval(toolTipRefreshInterval);
    connect(&toolTipRefreshTimer_, &QTimer::timeout, this,
            &StatusNotifierItem::announceToolTipIfChanged);
    menuExporter_->setHandlers({
        [this](MenuAction action) {
            if (handlers_.menuActionChosen) {
                handlers_.menuActionChosen(action);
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
    if (objectRegistered_) {
        bus_.unregisterObject(QString::fromLatin1(itemPath));
    }
    if (unlabelledRegistered_) {
        bus_.unregisterObject(QString::fromLatin1(unlabelledItemPath));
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
    if (!unlabelledRegistered_) {
        unlabelledRegistered_ =
            bus_.registerObject(QString::fromLatin1(unlabelledItemPath), &unlabelledFace_,
                                QDBusConnection::ExportAdaptors);
    }
    return objectRegistered_ && unlabelledRegistered_ && menuExporter_->exportMenu();
}

void StatusNotifierItem::setState(const TrayState& state) {
    state_ = state;
    // Hosts keep the tooltip they read last; the timer runs only while it can go stale.
    if (state_.details) {
        toolTipRefreshTimer_.start();
    } else {
        toolTipRefreshTimer_.stop();
    }
    showLabelOf(state_);
    showIconOf(state_);
}

void StatusNotifierItem::showLabelOf(const TrayState& state) {
    const QString label = QString::fromStdString(state.title());
    // The confirmation keeps the width of the value it confirms, so the item stays in place.
    const QString shownLabel =
        state.kind == TrayState::Kind::Copied
            ? LabelPadding::padToWidthOf(label, QString::fromStdString(state.valueTitle()))
            : label;
    if (label == label_ && shownLabel == shownLabel_) {
        announceToolTipIfChanged();
        return;
    }
    label_ = label;
    shownLabel_ = shownLabel;
    announceLabelChange(); // with the tooltip
}

void StatusNotifierItem::showIconOf(const TrayState& state) {
    const PanelIconCue cue = PanelIcon::cueFor(state);
    if (cue != cue_) {
        cue_ = cue;
        iconPixmaps_ = renderIconPixmaps(cue_);
        announceIconChange();
    }
}

QString StatusNotifierItem::iconName() const {
    return PanelIcon::iconName(cue_);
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
    const QString description = state_.details ? toolTipDescription(state_.details()) : QString();
    return {iconName(), iconPixmaps_, label_.trimmed(), description};
}

QString StatusNotifierItem::toolTipDescription(const std::vector<std::string>& lines) {
    QString description;
    for (const std::string& line : lines) {
        if (!description.isEmpty()) {
            description += u'\n';
        }
        for (const QChar c : QString::fromStdString(line)) {
            if (c == u'<') {
                description += QStringLiteral("&lt;");
            } else if (c == u'>') {
                description += QStringLiteral("&gt;");
            } else if (c == u'&') {
                description += QStringLiteral("&amp;");
            } else {
                description += c;
            }
        }
    }
    return description;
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
    Q_EMIT adaptor_->XAyatanaNewLabel(shownLabel_, labelGuide());
    Q_EMIT adaptor_->NewToolTip();
    Q_EMIT unlabelledAdaptor_->NewToolTip();
    const DBusToolTip current = toolTip();
    announcedDescription_ = current.description;
    sendPropertiesChanged({{QStringLiteral("XAyatanaLabel"), shownLabel_},
                           {QStringLiteral("ToolTip"), QVariant::fromValue(current)}});
}

void StatusNotifierItem::announceToolTipIfChanged() {
    const DBusToolTip current = toolTip();
    if (current.description == announcedDescription_) {
        return;
    }
    announcedDescription_ = current.description;
    Q_EMIT adaptor_->NewToolTip();
    Q_EMIT unlabelledAdaptor_->NewToolTip();
    sendPropertiesChanged({{QStringLiteral("ToolTip"), QVariant::fromValue(current)}});
}

void StatusNotifierItem::sendPropertiesChanged(const QVariantMap& values) {
    QDBusMessage changed = QDBusMessage::createSignal(QString::fromLatin1(itemPath),
                                                      QString::fromLatin1(propertiesInterface),
                                                      QStringLiteral("PropertiesChanged"));
    changed << QString::fromLatin1(StatusNotifierItemAdaptor::interfaceName) << values
            << QStringList();
    bus_.send(changed);
}

void StatusNotifierItem::announceIconChange() {
    Q_EMIT adaptor_->NewIcon();
    Q_EMIT unlabelledAdaptor_->NewIcon();
    sendPropertiesChanged({{QStringLiteral("IconName"), iconName()},
                           {QStringLiteral("IconPixmap"), QVariant::fromValue(iconPixmaps_)}});
}

} // namespace stamplet
