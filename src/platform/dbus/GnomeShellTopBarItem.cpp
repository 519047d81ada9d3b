#include "platform/dbus/GnomeShellTopBarItem.h"

#include "platform/qt/LabelPadding.h"
#include "platform/qt/PanelIcon.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QStringList>
#include <utility>

namespace stamplet {

namespace {

// Why the extension let the item go (Detached): another program took its place, the extension
// is being disabled, or this program did not answer its check in time.
const QString detachedUnresponsive = QStringLiteral("unresponsive");

QString shownLabel(const TrayState& state) {
    // As the StatusNotifierItem's label: the confirmation padded to the width of the value it
    // confirms, so that the item and its neighbours stay in place.
    const QString label = QString::fromStdString(state.title());
    return state.kind == TrayState::Kind::Copied
               ? LabelPadding::padToWidthOf(label, QString::fromStdString(state.valueTitle()))
               : label;
}

void appendEntries(const std::vector<MenuEntry>& entries, int& nextId, QList<QVariantMap>& out) {
    for (const MenuEntry& entry : entries) {
        QVariantMap item{{QStringLiteral("id"), nextId++}};
        if (entry.separator) {
            item.insert(QStringLiteral("type"), QStringLiteral("separator"));
            out.append(item);
            continue;
        }
        item.insert(QStringLiteral("type"),
                    entry.children.empty() ? QStringLiteral("item") : QStringLiteral("submenu"));
        item.insert(QStringLiteral("label"), QString::fromStdString(entry.title));
        item.insert(QStringLiteral("enabled"), entry.enabled);
        if (entry.checkable) {
            item.insert(QStringLiteral("checkable"), true);
            item.insert(QStringLiteral("checked"), entry.checked);
        }
        if (!entry.children.empty()) {
            QList<QVariantMap> children;
            appendEntries(entry.children, nextId, children);
            item.insert(QStringLiteral("children"), QVariant::fromValue(children));
        }
        out.append(item);
    }
}

const MenuEntry* findEntry(const std::vector<MenuEntry>& entries, int id, int& nextId) {
    for (const MenuEntry& entry : entries) {
        if (nextId++ == id)
            return &entry;
        if (const MenuEntry* found = findEntry(entry.children, id, nextId))
            return found;
    }
    return nullptr;
}

} // namespace

GnomeShellTopBarItem::GnomeShellTopBarItem(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    qDBusRegisterMetaType<QList<QVariantMap>>();
    if (!bus_.isConnected())
        return;
    objectRegistered_ = bus_.registerObject(QString::fromLatin1(itemPath), this,
                                            QDBusConnection::ExportScriptableSlots);
    const QString service = QString::fromLatin1(shellService);
    const QString path = QString::fromLatin1(topBarPath);
    const QString interface = QString::fromLatin1(topBarInterface);
    // Matched by the shell's bus name: nobody else can click the item or take it away.
    bus_.connect(service, path, interface, QStringLiteral("Clicked"), this,
                 SLOT(onClicked(QString)));
    bus_.connect(service, path, interface, QStringLiteral("MenuOpened"), this,
                 SLOT(onMenuOpened()));
    bus_.connect(service, path, interface, QStringLiteral("MenuEntryChosen"), this,
                 SLOT(onMenuEntryChosen(int)));
    bus_.connect(service, path, interface, QStringLiteral("Detached"), this,
                 SLOT(onDetached(QString)));
    // Said to everybody when the extension is enabled: at the shell's start, and when the user
    // enables it.
    bus_.connect(service, path, interface, QStringLiteral("Ready"), this, SLOT(onReady()));
    shellWatch_ =
        new QDBusServiceWatcher(service, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(shellWatch_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // A new shell knows nothing of us; one that went took the item with it.
                setAttached(false);
                if (!newOwner.isEmpty())
                    attach();
            });
    attach();
}

GnomeShellTopBarItem::~GnomeShellTopBarItem() {
    if (attached_)
        callTopBar(QStringLiteral("Detach"), {});
    if (objectRegistered_)
        bus_.unregisterObject(QString::fromLatin1(itemPath));
}

void GnomeShellTopBarItem::setAttachedHandler(std::function<void()> handler) {
    attachedHandler_ = std::move(handler);
}

void GnomeShellTopBarItem::attach() {
    if (!bus_.isConnected())
        return;
    if (attachPending_) {
        attachAgain_ = true;
        return;
    }
    attachPending_ = true;
    const auto call = bus_.asyncCall(QDBusMessage::createMethodCall(
        QString::fromLatin1(shellService), QString::fromLatin1(topBarPath),
        QString::fromLatin1(topBarInterface), QStringLiteral("Attach")));
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                attachPending_ = false;
                const bool attached = !QDBusPendingReply<>(*finished).isError();
                if (attached) {
                    // What the item shows, before anybody learns that it is there.
                    sendState();
                    sendMenu();
                }
                // The first answer is told even when it changes nothing: it ends the wait at
                // start.
                setAttached(attached, !std::exchange(answered_, true));
                if (std::exchange(attachAgain_, false))
                    attach();
            });
}

void GnomeShellTopBarItem::setAttached(bool attached, bool tellAnyway) {
    if (attached == attached_ && !tellAnyway)
        return;
    attached_ = attached;
    if (attachedHandler_)
        attachedHandler_();
}

void GnomeShellTopBarItem::setState(const TrayState& state) {
    state_ = state;
    if (attached_)
        sendState();
}

void GnomeShellTopBarItem::setHandlers(Handlers handlers) {
    handlers_ = std::move(handlers);
}

void GnomeShellTopBarItem::setMenu(const std::vector<MenuEntry>& entries) {
    entries_ = entries;
    if (attached_)
        sendMenu();
}

void GnomeShellTopBarItem::setMenuEntryChecked(std::size_t index, bool checked) {
    if (index >= entries_.size() || entries_[index].checked == checked)
        return;
    entries_[index].checked = checked;
    if (attached_)
        sendMenu();
}

void GnomeShellTopBarItem::popUpMenu() {
    if (attached_)
        callTopBar(QStringLiteral("OpenMenu"), {});
}

QVariantMap GnomeShellTopBarItem::stateMessage(const TrayState& state) {
    QStringList details;
    if (state.details) {
        for (const std::string& line : state.details())
            details.append(QString::fromStdString(line));
    }
    const PanelIconCue cue = PanelIcon::cueFor(state);
    return {
        {QStringLiteral("label"), shownLabel(state)},
        {QStringLiteral("title"), QString::fromStdString(state.title()).trimmed()},
        {QStringLiteral("value"), state.kind == TrayState::Kind::Empty
                                      ? QString()
                                      : QString::fromStdString(state.valueText)},
        {QStringLiteral("icon-name"), PanelIcon::iconName(cue)},
        {QStringLiteral("icon-theme-path"), PanelIcon::themeDirectory()},
        {QStringLiteral("details"), details},
    };
}

QList<QVariantMap> GnomeShellTopBarItem::menuMessage(const std::vector<MenuEntry>& entries) {
    QList<QVariantMap> out;
    int nextId = 1;
    appendEntries(entries, nextId, out);
    return out;
}

std::optional<MenuEntry> GnomeShellTopBarItem::entryWithId(const std::vector<MenuEntry>& entries,
                                                           int id) {
    int nextId = 1;
    const MenuEntry* found = findEntry(entries, id, nextId);
    if (!found || found->separator)
        return std::nullopt;
    return *found;
}

void GnomeShellTopBarItem::sendState() {
    callTopBar(QStringLiteral("SetState"), {stateMessage(state_)});
}

void GnomeShellTopBarItem::sendMenu() {
    callTopBar(QStringLiteral("SetMenu"), {QVariant::fromValue(menuMessage(entries_))});
}

void GnomeShellTopBarItem::callTopBar(const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(shellService), QString::fromLatin1(topBarPath),
        QString::fromLatin1(topBarInterface), method);
    call.setArguments(arguments);
    // Nobody waits for the answer: a shell that is gone is seen by its name.
    bus_.send(call);
}

void GnomeShellTopBarItem::onClicked(const QString& button) {
    if (!attached_ || !handlers_.clicked)
        return;
    if (button == QLatin1String("left"))
        handlers_.clicked(ClickKind::Left);
    else if (button == QLatin1String("middle"))
        handlers_.clicked(ClickKind::Other);
}

void GnomeShellTopBarItem::onMenuOpened() {
    if (!attached_)
        return;
    // The check marks and the details (how long ago) as they are now; the open menu takes them.
    if (handlers_.menuAboutToShow)
        handlers_.menuAboutToShow();
    sendState();
}

void GnomeShellTopBarItem::onMenuEntryChosen(int id) {
    if (!attached_)
        return;
    const std::optional<MenuEntry> entry = entryWithId(entries_, id);
    if (entry && entry->enabled && entry->children.empty() && handlers_.menuActionChosen)
        handlers_.menuActionChosen(entry->action);
}

void GnomeShellTopBarItem::onDetached(const QString& reason) {
    setAttached(false);
    // Let go because this program did not answer in time (busy, or stopped for a while): it
    // answers again now. Replaced by another program, or with the extension going away, it
    // waits for the extension's next Ready.
    if (reason == detachedUnresponsive)
        attach();
}

void GnomeShellTopBarItem::onReady() {
    if (!attached_)
        attach();
}

} // namespace stamplet
