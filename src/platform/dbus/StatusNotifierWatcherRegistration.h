#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

class QDBusServiceWatcher;

namespace stamplet {

// Keeps a published StatusNotifierItem shown by the panel's org.kde.StatusNotifierWatcher: asks
// the watcher to show it, asks again whenever a new watcher takes the name (one that restarted
// knows no items), and, a few times, when the watcher drops the item or does not list it.
class StatusNotifierWatcherRegistration : public QObject {
    Q_OBJECT
public:
    static constexpr const char* watcherService = "org.kde.StatusNotifierWatcher";

    struct Delays {
        // How long after a registration the watcher must list the item.
        std::chrono::milliseconds confirm{3000};
        // A drop is answered after this pause, so that a panel that is tearing the item down
        // has done so.
        std::chrono::milliseconds registerAgain{500};
    };

    // The item is named by its object path: `itemPath`, or `unlabelledItemPath` (the same item
    // without a text label) for a watcher that would draw the label instead of the icon.
    StatusNotifierWatcherRegistration(QDBusConnection bus, QString itemPath,
                                      QString unlabelledItemPath, QObject* parent = nullptr);
    StatusNotifierWatcherRegistration(QDBusConnection bus, QString itemPath,
                                      QString unlabelledItemPath, Delays delays,
                                      QObject* parent = nullptr);

    // Registers the item now and keeps it registered from then on; failed() reports a refusal.
    void start();

Q_SIGNALS:
    void failed();

private Q_SLOTS:
    void onItemUnregistered(const QString& item);

private:
    void followTheWatcher();
    void watchForBeingDropped();
    void sendRegistration();
    bool watcherDrawsLabelsInsteadOfIcons() const;
    bool namesThisItem(const QString& item) const;
    void confirmRegistration();
    void registerAgainSoon();

    QDBusConnection bus_;
    QString itemPath_;
    QString unlabelledItemPath_;
    QDBusServiceWatcher* ownerWatch_ = nullptr;
    bool watchingForDrops_ = false;
    int registrationsLeft_ = 0;
    QTimer registerAgainTimer_;
    QTimer confirmTimer_;
};

} // namespace stamplet
