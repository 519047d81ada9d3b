#include "platform/dbus/AdaptiveStatusItem.h"

#include "platform/dbus/StatusNotifierItem.h"
#include "platform/dbus/StatusNotifierWatcherRegistration.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <utility>

namespace stamplet {

AdaptiveStatusItem::CallGuard::CallGuard(AdaptiveStatusItem& owner) : owner_(owner) {
    ++owner_.callsInProgress_;
}

AdaptiveStatusItem::CallGuard::~CallGuard() {
    if (--owner_.callsInProgress_ == 0 && owner_.pendingSwitch_) {
        // The realisation's own code is still below us on the stack; switch once it returned.
        QTimer::singleShot(0, &owner_, [owner = &owner_] { owner->performPendingSwitch(); });
    }
}

AdaptiveStatusItem::AdaptiveStatusItem(TrayIconFactory makeTrayIcon, QObject* parent)
    : AdaptiveStatusItem(QDBusConnection::sessionBus(), std::move(makeTrayIcon),
                         defaultFallbackDelay, parent) {}

AdaptiveStatusItem::AdaptiveStatusItem(QDBusConnection bus, TrayIconFactory makeTrayIcon,
                                       std::chrono::milliseconds fallbackDelay, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), makeTrayIcon_(std::move(makeTrayIcon)) {
    fallbackTimer_.setSingleShot(true);
    fallbackTimer_.setInterval(fallbackDelay);
    connect(&fallbackTimer_, &QTimer::timeout, this,
            [this] { requestSwitch(Realisation::TrayIcon); });
    if (bus_.isConnected()) {
        watchTheWatcher();
    }
    if (watcherIsRunning()) {
        useStatusNotifier();
    } else {
        useTrayIcon();
    }
}

AdaptiveStatusItem::~AdaptiveStatusItem() {
    registration_.reset();
    statusNotifier_ = nullptr;
    current_.reset();
}

bool AdaptiveStatusItem::usesStatusNotifier() const {
    return statusNotifier_ != nullptr;
}

void AdaptiveStatusItem::setState(const TrayState& state) {
    state_ = state;
    if (current_) {
        current_->setState(state_);
    }
}

void AdaptiveStatusItem::setHandlers(Handlers handlers) {
    handlers_ = std::move(handlers);
}

void AdaptiveStatusItem::setMenu(const std::vector<MenuEntry>& entries) {
    entries_ = entries;
    if (current_) {
        current_->setMenu(entries);
    }
}

void AdaptiveStatusItem::setMenuEntryChecked(std::size_t index, bool checked) {
    if (index < entries_.size()) {
        entries_[index].checked = checked;
    }
    if (current_) {
        current_->setMenuEntryChecked(index, checked);
    }
}

void AdaptiveStatusItem::popUpMenu() {
    if (current_) {
        CallGuard guard(*this);
        current_->popUpMenu();
    }
}

bool AdaptiveStatusItem::statusNotifierWatcherIsRunning(const QDBusConnection& bus) {
    const QDBusConnectionInterface* busInterface = bus.isConnected() ? bus.interface() : nullptr;
    return busInterface && busInterface->isServiceRegistered(QString::fromLatin1(
                               StatusNotifierWatcherRegistration::watcherService));
}

bool AdaptiveStatusItem::watcherIsRunning() const {
    return statusNotifierWatcherIsRunning(bus_);
}

void AdaptiveStatusItem::watchTheWatcher() {
    serviceWatcher_ = new QDBusServiceWatcher(
        QString::fromLatin1(StatusNotifierWatcherRegistration::watcherService), bus_,
        QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(serviceWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                if (newOwner.isEmpty()) {
                    onWatcherVanished();
                } else {
                    onWatcherAppeared();
                }
            });
    // Whether the watcher's name is seen to go before the bus does depends on the order in which
    // the bus daemon drops its connections; the loss of the bus itself is certain.
    bus_.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                 QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"), this,
                 SLOT(onBusLost()));
}

void AdaptiveStatusItem::onBusLost() {
    busLost_ = true;
    fallbackTimer_.stop();
    if (statusNotifier_) {
        requestSwitch(Realisation::TrayIcon);
    }
}

// While the D-Bus item is current, its registration registers it with the new watcher.
void AdaptiveStatusItem::onWatcherAppeared() {
    fallbackTimer_.stop();
    if (!statusNotifier_) {
        requestSwitch(Realisation::StatusNotifier);
    }
}

void AdaptiveStatusItem::onWatcherVanished() {
    if (statusNotifier_) {
        fallbackTimer_.start();
    }
}

void AdaptiveStatusItem::requestSwitch(Realisation target) {
    pendingSwitch_ = target;
    if (callsInProgress_ == 0) {
        performPendingSwitch();
    }
}

void AdaptiveStatusItem::performPendingSwitch() {
    if (!pendingSwitch_ || callsInProgress_ > 0) {
        return;
    }
    const Realisation target = *std::exchange(pendingSwitch_, std::nullopt);
    if (target == Realisation::StatusNotifier && !statusNotifier_ && !busLost_ &&
        watcherIsRunning()) {
        useStatusNotifier();
    } else if (target == Realisation::TrayIcon && statusNotifier_) {
        useTrayIcon();
    }
}

void AdaptiveStatusItem::useStatusNotifier() {
    auto item = std::make_unique<StatusNotifierItem>(bus_);
    if (!item->publish()) {
        if (!current_) {
            useTrayIcon();
        }
        return;
    }
    auto registration = std::make_unique<StatusNotifierWatcherRegistration>(
        bus_, QString::fromLatin1(StatusNotifierItem::itemPath),
        QString::fromLatin1(StatusNotifierItem::unlabelledItemPath));
    connect(
        registration.get(), &StatusNotifierWatcherRegistration::failed, this,
        [this] { requestSwitch(Realisation::TrayIcon); }, Qt::QueuedConnection);
    registration->start();
    StatusNotifierItem* raw = item.get();
    adopt(std::move(item));
    statusNotifier_ = raw;
    registration_ = std::move(registration);
}

void AdaptiveStatusItem::useTrayIcon() {
    fallbackTimer_.stop();
    registration_.reset();
    statusNotifier_ = nullptr;
    adopt(makeTrayIcon_());
}

void AdaptiveStatusItem::adopt(std::unique_ptr<StatusItem> item) {
    item->setHandlers(forwardingHandlers());
    if (!entries_.empty()) {
        item->setMenu(entries_);
    }
    item->setState(state_);
    // The previous realisation goes only now, so that there is never a moment without one.
    current_ = std::move(item);
}

StatusItem::Handlers AdaptiveStatusItem::forwardingHandlers() {
    return {
        [this](ClickKind kind) {
            CallGuard guard(*this);
            if (handlers_.clicked) {
                handlers_.clicked(kind);
            }
        },
        [this](MenuAction action) {
            CallGuard guard(*this);
            if (handlers_.menuActionChosen) {
                handlers_.menuActionChosen(action);
            }
        },
        [this] {
            CallGuard guard(*this);
            if (handlers_.menuAboutToShow) {
                handlers_.menuAboutToShow();
            }
        },
    };
}

} // namespace stamplet
