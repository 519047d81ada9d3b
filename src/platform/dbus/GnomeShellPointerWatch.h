#pragma once

#include "core/ports/MouseMonitor.h"
#include "core/ports/PointerLocator.h"

#include <QDBusConnection>
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <functional>
#include <map>
#include <optional>

namespace stamplet {

// Left-button presses and releases anywhere in a GNOME Shell session, and the pointer position
// at each, as Stamplet's companion GNOME Shell extension reports them over the session bus.
//
// In a Wayland session no client learns of clicks in other clients' windows; the shell does,
// and the extension tells them to the clients that subscribed, each by a signal addressed to
// it alone. The subscription is made at construction and again, every two seconds, for as long
// as it does not hold: while the extension is not enabled, and after the shell disabled it
// (as it does while the screen is locked), which it announces with a Stopped signal.
//
// The first time the extension does not answer, the program says once, on standard error, how
// to enable it.
//
// The pointer position is the one reported with the last press or release, in the shell's
// stage coordinates, which are Xwayland's root window coordinates.
class GnomeShellPointerWatch : public QObject, public MouseMonitor, public PointerLocator {
    Q_OBJECT
public:
    static constexpr const char* extensionUuid = "stamplet-pointer@stamplet.github.io";
    // The one line that tells the user what to do while the extension is not enabled: in
    // English for standard error, and in the user's language for a window.
    static QString enableHint();
    static QString translatedEnableHint();

    explicit GnomeShellPointerWatch(QDBusConnection bus = QDBusConnection::sessionBus(),
                                    QObject* parent = nullptr);
    ~GnomeShellPointerWatch() override;

    GnomeShellPointerWatch(const GnomeShellPointerWatch&) = delete;
    GnomeShellPointerWatch& operator=(const GnomeShellPointerWatch&) = delete;

    // Whether the extension currently reports to us.
    bool isSubscribed() const { return subscribed_; }
    // Whether the shell answered that nobody listens at the extension's path: the extension is
    // not enabled (or the shell has disabled it for a while, as while the screen is locked).
    // False until the shell first answers.
    bool extensionMissing() const { return answered_ && !subscribed_; }
    // Called whenever isSubscribed() or extensionMissing() changes.
    void setStateHandler(std::function<void()> handler);

    std::optional<Token> addMonitor(MouseEventKind kind, std::function<void()> handler) override;
    void removeMonitor(Token token) override;

    // The position of the latest press or release the extension reported, answered at once.
    void locate(Handler handler) override;

private Q_SLOTS:
    void onPressed(int x, int y);
    void onReleased(int x, int y);
    void onStopped();

private:
    struct Monitor {
        MouseEventKind kind;
        std::function<void()> handler;
    };

    void subscribe();
    void setSubscribed(bool subscribed);
    void dispatch(MouseEventKind kind, QPoint where);

    QDBusConnection bus_;
    QTimer retryTimer_;
    bool subscribed_ = false;
    bool callPending_ = false;
    bool answered_ = false;
    bool hintGiven_ = false;
    std::function<void()> stateHandler_;
    QPoint lastPosition_;
    std::map<Token, Monitor> monitors_;
    Token nextToken_ = 1;
};

} // namespace stamplet
