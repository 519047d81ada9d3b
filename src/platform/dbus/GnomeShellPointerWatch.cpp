/*
 * Keeps a subscription to the shell extension and turns its signals into calls of the registered
 * handlers. Each answer to a subscription attempt, and each Stopped signal, ends in
 * setSubscribed(), which runs or stops the retry timer and reports changes. Presses and releases
 * meet in dispatch(), which stores the position first, so a handler that calls locate() gets the
 * place of its own event. Answers, retries and signals need a running Qt event loop.
 */
#include "platform/dbus/GnomeShellPointerWatch.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <cstdio>
#include <utility>
#include <vector>

namespace stamplet {

namespace {

const QString shellService = QStringLiteral("org.gnome.Shell");
const QString watchPath = QStringLiteral("/io/github/stamplet/PointerWatch");
const QString watchInterface = QStringLiteral("io.github.stamplet.PointerWatch");
constexpr int retryIntervalMs = 2000;

//: %1 is the command that enables the extension, which the user may copy into a terminal
const char* const enableHintText = QT_TRANSLATE_NOOP(
    "GnomeShellPointerWatch", "The selection tooltip needs Stamplet's GNOME Shell extension: %1");

QString enableCommand() {
    return QStringLiteral("gnome-extensions enable %1")
        .arg(QLatin1String(GnomeShellPointerWatch::extensionUuid));
}

} // namespace

QString GnomeShellPointerWatch::enableHint() {
    return QString::fromUtf8(enableHintText).arg(enableCommand());
}

// The context must equal the one in QT_TRANSLATE_NOOP, or the lookup falls back to the English
// text. The command goes in after translation, so translators must keep %1.
QString GnomeShellPointerWatch::translatedEnableHint() {
    return QCoreApplication::translate("GnomeShellPointerWatch", enableHintText)
        .arg(enableCommand());
}

GnomeShellPointerWatch::GnomeShellPointerWatch(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    // The signals are addressed to us alone; the sender is matched by the shell's bus name.
    for (const auto& [member, slot] : std::vector<std::pair<QString, const char*>>{
             {QStringLiteral("Pressed"), SLOT(onPressed(int, int))},
             {QStringLiteral("Released"), SLOT(onReleased(int, int))},
             {QStringLiteral("Stopped"), SLOT(onStopped())}})
        bus_.connect(shellService, watchPath, watchInterface, member, this, slot);
    retryTimer_.setInterval(retryIntervalMs);
    connect(&retryTimer_, &QTimer::timeout, this, &GnomeShellPointerWatch::subscribe);
    // The signals are connected by now, so none sent right after the subscription is missed. The
    // timer covers a first attempt that fails.
    subscribe();
    retryTimer_.start();
}

GnomeShellPointerWatch::~GnomeShellPointerWatch() {
    // NoBlock sends the call without waiting, so a slow shell cannot hold up destruction.
    if (subscribed_)
        bus_.call(QDBusMessage::createMethodCall(shellService, watchPath, watchInterface,
                                                 QStringLiteral("Unsubscribe")),
                  QDBus::NoBlock);
}

void GnomeShellPointerWatch::setStateHandler(std::function<void()> handler) {
    stateHandler_ = std::move(handler);
}

void GnomeShellPointerWatch::subscribe() {
    // Without callPending_, a shell slower than the retry interval would collect a new call at
    // each tick.
    if (subscribed_ || callPending_ || !bus_.isConnected())
        return;
    callPending_ = true;
    const auto call = bus_.asyncCall(QDBusMessage::createMethodCall(
        shellService, watchPath, watchInterface, QStringLiteral("Subscribe")));
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                // The watcher is still emitting its signal here, so it must not be deleted
                // directly.
                finished->deleteLater();
                callPending_ = false;
                setSubscribed(!QDBusPendingReply<>(*finished).isError());
            });
}

void GnomeShellPointerWatch::setSubscribed(bool subscribed) {
    if (!subscribed && !hintGiven_) {
        // Said once per run, when the shell first answers that nobody listens at our path.
        hintGiven_ = true;
        std::fprintf(stderr, "Stamplet: %s\n", qPrintable(enableHint()));
    }
    // An active timer is left alone, since start() would restart its interval. After Stopped it is
    // idle and starts again.
    if (subscribed)
        retryTimer_.stop();
    else if (!retryTimer_.isActive())
        retryTimer_.start();
    // The first answer passes even if it is a failure: subscribed_ stays false, but answered_
    // turns true and so extensionMissing() changes. A second failure in a row returns here.
    if (subscribed == subscribed_ && answered_)
        return;
    // Both fields are set before the handler runs, so it reads the new state.
    subscribed_ = subscribed;
    answered_ = true;
    if (stateHandler_)
        stateHandler_();
}

void GnomeShellPointerWatch::onStopped() {
    setSubscribed(false);
}

void GnomeShellPointerWatch::onPressed(int x, int y) {
    dispatch(MouseEventKind::LeftDown, QPoint(x, y));
}

void GnomeShellPointerWatch::onReleased(int x, int y) {
    dispatch(MouseEventKind::LeftUp, QPoint(x, y));
}

std::optional<MouseMonitor::Token>
GnomeShellPointerWatch::addMonitor(MouseEventKind kind, std::function<void()> handler) {
    const Token token = nextToken_++;
    monitors_.emplace(token, Monitor{kind, std::move(handler)});
    return token;
}

// An unknown or already removed token is ignored.
void GnomeShellPointerWatch::removeMonitor(Token token) {
    monitors_.erase(token);
}

// Calls the handler before returning. Until the first event the position is 0, 0.
void GnomeShellPointerWatch::locate(Handler handler) {
    handler(ScreenPoint{static_cast<double>(lastPosition_.x()),
                        static_cast<double>(lastPosition_.y())});
}

void GnomeShellPointerWatch::dispatch(MouseEventKind kind, QPoint where) {
    lastPosition_ = where;
    // Handlers run in the order they were added, as tokens count upwards. One removed by an
    // earlier handler still runs for this event, and one added meanwhile waits for the next.
    std::vector<std::function<void()>> handlers;
    for (const auto& [token, monitor] : monitors_) {
        if (monitor.kind == kind)
            handlers.push_back(monitor.handler);
    }
    // A handler may remove monitors; the copies stay valid.
    for (const auto& handler : handlers)
        handler();
}

} // namespace stamplet
