#include "platform/dbus/AdaptiveStatusItem.h"

#include "platform/dbus/GnomeShellTopBarItem.h"
#include "platform/dbus/StatusNotifierItem.h"
#include "platform/dbus/StatusNotifierWatcherRegistration.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QSystemTrayIcon>
#include <QTimer>
#include <utility>

namespace stamplet {

namespace {

// How long the item waits at start for GNOME Shell to say whether Stamplet's extension takes it,
// before it shows itself elsewhere. The shell answers in milliseconds; this is for a busy one.
constexpr std::chrono::milliseconds topBarAnswerWait{2000};

QDBusConnection connectItemToSessionBus() {
    static int made = 0;
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                         QStringLiteral("stamplet-status-notifier-%1").arg(++made));
}

bool shellIsRunning(const QDBusConnection& bus) {
    const QDBusConnectionInterface* busInterface = bus.isConnected() ? bus.interface() : nullptr;
    return busInterface && busInterface->isServiceRegistered(
                               QString::fromLatin1(GnomeShellTopBarItem::shellService));
}

} // namespace

AdaptiveStatusItem::CallGuard::CallGuard(AdaptiveStatusItem& owner) : owner_(owner) {
    // Guards nest: a menu action arriving inside popUpMenu raises the count to 2, and only the end
    // of the outer guard brings it back to 0.
    ++owner_.callsInProgress_;
}

AdaptiveStatusItem::CallGuard::~CallGuard() {
    if (--owner_.callsInProgress_ == 0 && owner_.pendingSwitch_) {
        // The realisation's own code is still below us on the stack; switch once it returned.
        QTimer::singleShot(0, &owner_, [owner = &owner_] { owner->performPendingSwitch(); });
    }
}

AdaptiveStatusItem::AdaptiveStatusItem(Scheduler& scheduler, TrayIconFactory makeTrayIcon,
                                       QObject* parent)
    : AdaptiveStatusItem(Buses{QDBusConnection::sessionBus(), connectItemToSessionBus}, scheduler,
                         std::move(makeTrayIcon), defaultFallbackDelay, parent) {}

AdaptiveStatusItem::AdaptiveStatusItem(Buses buses, Scheduler& scheduler,
                                       TrayIconFactory makeTrayIcon,
                                       std::chrono::milliseconds fallbackDelay, QObject* parent)
    : QObject(parent), buses_(std::move(buses)), makeTrayIcon_(std::move(makeTrayIcon)) {
    choice_ = std::make_unique<StatusItemHostChoice>(
        scheduler, fallbackDelay, StatusItemHostChoice::Hosts{false, watcherIsRunning()},
        [this](StatusItemHost target) { requestSwitch(target); });
    if (!buses_.watch.isConnected()) {
        useTrayIcon();
        return;
    }
    watchTheWatcher();
    topBar_ = std::make_unique<GnomeShellTopBarItem>(buses_.watch);
    topBar_->setHandlers(forwardingHandlers());
    topBar_->setAttachedHandler([this] {
        choice_->setTopBarExtensionPresent(topBar_->isAttached());
        // The first answer ends the wait at start.
        if (!current())
            requestSwitch(choice_->current());
        hostsChanged();
    });
    // Where GNOME Shell runs, its first answer decides: shown elsewhere first, the item would
    // appear twice for a moment (a StatusNotifierItem, then the top bar's own).
    if (shellIsRunning(buses_.watch)) {
        QTimer::singleShot(topBarAnswerWait, this, [this] {
            if (!current())
                requestSwitch(choice_->current());
        });
        return;
    }
    requestSwitch(choice_->current());
}

AdaptiveStatusItem::~AdaptiveStatusItem() {
    registration_.reset();
    statusNotifier_ = nullptr;
    fallback_.reset();
    dropStatusNotifier();
    topBar_.reset();
}

bool AdaptiveStatusItem::isShown() const {
    switch (realised_) {
    case StatusItemHost::TopBarExtension:
        return topBar_ && topBar_->isAttached();
    case StatusItemHost::StatusNotifierWatcher:
        return statusNotifier_ && !busLost_ && watcherIsRunning();
    case StatusItemHost::TrayIcon:
        // Asked only here: with a watcher up, the D-Bus item above is used instead.
        return fallback_ && QSystemTrayIcon::isSystemTrayAvailable();
    }
    return false;
}

void AdaptiveStatusItem::setHostHandler(std::function<void()> handler) {
    hostHandler_ = std::move(handler);
}

StatusItem* AdaptiveStatusItem::current() const {
    if (realised_ == StatusItemHost::TopBarExtension)
        return topBar_.get();
    return fallback_.get();
}

void AdaptiveStatusItem::setState(const TrayState& state) {
    state_ = state;
    if (StatusItem* item = current())
        item->setState(state_);
}

void AdaptiveStatusItem::setHandlers(Handlers handlers) {
    // Nothing is passed on: the forwarding handlers read handlers_ at each call, so a replacement
    // takes effect at once.
    handlers_ = std::move(handlers);
}

void AdaptiveStatusItem::setMenu(const std::vector<MenuEntry>& entries) {
    entries_ = entries;
    if (StatusItem* item = current())
        item->setMenu(entries);
}

void AdaptiveStatusItem::setMenuEntryChecked(std::size_t index, bool checked) {
    if (index < entries_.size())
        entries_[index].checked = checked;
    if (StatusItem* item = current())
        item->setMenuEntryChecked(index, checked);
}

void AdaptiveStatusItem::popUpMenu() {
    if (StatusItem* item = current()) {
        CallGuard guard(*this);
        item->popUpMenu();
    }
}

bool AdaptiveStatusItem::statusNotifierWatcherIsRunning(const QDBusConnection& bus) {
    const QDBusConnectionInterface* busInterface = bus.isConnected() ? bus.interface() : nullptr;
    return busInterface && busInterface->isServiceRegistered(QString::fromLatin1(
                               StatusNotifierWatcherRegistration::watcherService));
}

bool AdaptiveStatusItem::watcherIsRunning() const {
    return statusNotifierWatcherIsRunning(buses_.watch);
}

void AdaptiveStatusItem::watchTheWatcher() {
    serviceWatcher_ = new QDBusServiceWatcher(
        QString::fromLatin1(StatusNotifierWatcherRegistration::watcherService), buses_.watch,
        QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(serviceWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // While the D-Bus item is current, its registration registers it with a new
                // watcher.
                choice_->setStatusNotifierWatcherPresent(!newOwner.isEmpty());
                hostsChanged();
            });
    // Whether the watcher's name is seen to go before the bus does depends on the order in which
    // the bus daemon drops its connections; the loss of the bus itself is certain.
    buses_.watch.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                         QStringLiteral("org.freedesktop.DBus.Local"),
                         QStringLiteral("Disconnected"), this, SLOT(onBusLost()));
}

void AdaptiveStatusItem::onBusLost() {
    busLost_ = true;
    requestSwitch(StatusItemHost::TrayIcon);
}

void AdaptiveStatusItem::requestSwitch(StatusItemHost target) {
    pendingSwitch_ = target;
    if (callsInProgress_ == 0)
        performPendingSwitch();
}

void AdaptiveStatusItem::performPendingSwitch() {
    if (!pendingSwitch_ || callsInProgress_ > 0)
        return;
    const StatusItemHost target = *std::exchange(pendingSwitch_, std::nullopt);
    if (busLost_) {
        useTrayIcon();
    } else if (target == StatusItemHost::TopBarExtension && topBar_ && topBar_->isAttached()) {
        useTopBar();
    } else if (target == StatusItemHost::StatusNotifierWatcher && watcherIsRunning()) {
        useStatusNotifier();
    } else if (target == StatusItemHost::TrayIcon || !current()) {
        useTrayIcon();
    }
    hostsChanged();
}

void AdaptiveStatusItem::useTopBar() {
    if (realised_ == StatusItemHost::TopBarExtension)
        return;
    // The StatusNotifierItem goes first, so that a watcher never shows it beside the top bar's.
    dropStatusNotifier();
    fallback_.reset();
    realised_ = StatusItemHost::TopBarExtension;
    adopt(*topBar_);
}

void AdaptiveStatusItem::useStatusNotifier() {
    if (statusNotifier_)
        return;
    QDBusConnection bus = buses_.connectItem ? buses_.connectItem() : buses_.watch;
    auto item = std::make_unique<StatusNotifierItem>(bus);
    if (!item->publish()) {
        item.reset();
        if (bus.name() != buses_.watch.name())
            QDBusConnection::disconnectFromBus(bus.name());
        if (!current())
            useTrayIcon();
        return;
    }
    auto registration = std::make_unique<StatusNotifierWatcherRegistration>(
        bus, QString::fromLatin1(StatusNotifierItem::itemPath),
        QString::fromLatin1(StatusNotifierItem::unlabelledItemPath));
    connect(
        registration.get(), &StatusNotifierWatcherRegistration::failed, this,
        [this] { choice_->currentHostFailed(); }, Qt::QueuedConnection);
    registration->start();
    StatusNotifierItem* raw = item.get();
    adopt(*item);
    // The previous realisation goes only now, so that there is never a moment without one.
    fallback_ = std::move(item);
    statusNotifier_ = raw;
    statusNotifierBus_ = bus;
    registration_ = std::move(registration);
    realised_ = StatusItemHost::StatusNotifierWatcher;
}

void AdaptiveStatusItem::useTrayIcon() {
    if (realised_ == StatusItemHost::TrayIcon && fallback_)
        return;
    std::unique_ptr<StatusItem> icon = makeTrayIcon_();
    adopt(*icon);
    dropStatusNotifier();
    fallback_ = std::move(icon);
    realised_ = StatusItemHost::TrayIcon;
}

// Closes the StatusNotifierItem's own connection: its unique name goes, and with it the item
// from the watcher's list.
void AdaptiveStatusItem::dropStatusNotifier() {
    registration_.reset();
    if (statusNotifier_) {
        statusNotifier_ = nullptr;
        fallback_.reset();
    }
    const QString name = statusNotifierBus_.name();
    statusNotifierBus_ = QDBusConnection(QString());
    if (!name.isEmpty() && name != buses_.watch.name())
        QDBusConnection::disconnectFromBus(name);
}

void AdaptiveStatusItem::adopt(StatusItem& item) {
    item.setHandlers(forwardingHandlers());
    if (!entries_.empty())
        item.setMenu(entries_);
    item.setState(state_);
}

void AdaptiveStatusItem::hostsChanged() {
    if (hostHandler_)
        hostHandler_();
}

StatusItem::Handlers AdaptiveStatusItem::forwardingHandlers() {
    return {
        [this](ClickKind kind) {
            CallGuard guard(*this);
            if (handlers_.clicked)
                handlers_.clicked(kind);
        },
        [this](MenuAction action) {
            CallGuard guard(*this);
            if (handlers_.menuActionChosen)
                handlers_.menuActionChosen(action);
        },
        [this] {
            CallGuard guard(*this);
            if (handlers_.menuAboutToShow)
                handlers_.menuAboutToShow();
        },
    };
}

} // namespace stamplet
