#pragma once

#include <QObject>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QSocketNotifier;
struct wl_callback;
struct wl_display;
struct wl_interface;
struct wl_registry;

namespace stamplet {

class WaylandSocketRelay;

// A libwayland-client connection of our own to the compositor, driven from Qt's main loop by a
// socket notifier, whichever Qt platform plugin runs (xcb through Xwayland, or wayland). It
// keeps the list of globals the compositor offers, so any part of the Wayland backend can bind
// what it needs (data-control, a seat, layer-shell...) on this one connection. Events are
// dispatched on the main thread; requests are flushed before the loop sleeps.
//
// A compositor sends some events in bursts (one per type of a clipboard offer, and a source may
// offer thousands) and ends the connection of a client whose socket stays full. So the
// connection goes through a relay that empties the compositor's socket as soon as anything
// arrives (on the main loop when it is awake, else on a thread of its own), and whenever
// libwayland's end is readable, everything in it is read and dispatched at once. A connection that
// ends (closed by the compositor, or a protocol error) is reported once through connectionLost; it
// is then of no further use, and its owner opens a new one.
class WaylandConnection : public QObject {
    Q_OBJECT
public:
    // How long a round trip may wait for the compositor's answer: a compositor that accepts the
    // connection and then hangs must not hang this program with it.
    static constexpr std::chrono::milliseconds answerDeadline{2000};

    struct Global {
        std::uint32_t name;
        std::string interface;
        std::uint32_t version;
    };

    // Connects to the compositor WAYLAND_DISPLAY names and learns its globals; nothing when there
    // is no compositor to talk to.
    static std::unique_ptr<WaylandConnection> open();
    ~WaylandConnection() override;

    wl_display* display() const { return display_; }
    const std::vector<Global>& globals() const { return globals_; }
    std::optional<Global> global(std::string_view interface) const;

    // Binds the first global of the interface at the highest version both sides know, not below
    // minVersion; nullptr when the compositor offers none. The caller owns the proxy.
    void* bind(const wl_interface* interface, std::uint32_t minVersion, std::uint32_t maxVersion,
               std::uint32_t* boundVersion = nullptr);
    // Binds this one global (of which there may be several, like outputs) at the highest version
    // both sides know, up to maxVersion. The caller owns the proxy.
    void* bind(const Global& global, const wl_interface* interface, std::uint32_t maxVersion,
               std::uint32_t* boundVersion = nullptr);

    // Waits until the compositor has handled every request sent so far and its answers are
    // dispatched, at most answerDeadline. Blocks: for setting up a connection only.
    bool roundtrip();
    // Sends buffered requests now; what the socket does not take yet goes as soon as it can.
    void flush();
    // Asks the compositor for an answer, without waiting for it. A compositor that could not
    // deliver some of our events (our socket was full) drops the rest without a word and ends
    // the connection only when we next send it something; this is that something, so that the
    // loss shows rather than waiting for the next click.
    void ping();
    bool isBroken() const { return broken_; }
    // Why the connection ended, for a message ("Broken pipe", "protocol error 2 on
    // zwlr_data_control_device_v1"); empty while it works.
    std::string failure() const;

Q_SIGNALS:
    // The compositor closed the connection or a protocol error ended it. Emitted once.
    void connectionLost();

private:
    WaylandConnection(wl_display* display, std::unique_ptr<WaylandSocketRelay> relay);
    void readAndDispatch();
    // One read of what the socket holds, then its events dispatched; false when the socket
    // held nothing (or the connection ended).
    bool readAvailable();
    void dispatchPendingAndFlush();
    // Moves what waits in the relay, both ways, now.
    void pumpRelay();
    void checkError();

    static void onGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    static void onGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
    static void onPingAnswered(void* data, wl_callback* callback, std::uint32_t);

    wl_display* display_;
    std::unique_ptr<WaylandSocketRelay> relay_;
    wl_registry* registry_ = nullptr;
    std::vector<Global> globals_;
    std::vector<wl_callback*> pings_; // not answered yet
    QSocketNotifier* notifier_ = nullptr;
    // On while requests wait for room in the socket.
    QSocketNotifier* writeNotifier_ = nullptr;
    // The compositor's own socket, behind the relay.
    QSocketNotifier* relayNotifier_ = nullptr;
    bool broken_ = false;
};

} // namespace stamplet
