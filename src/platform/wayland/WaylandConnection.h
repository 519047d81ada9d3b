#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QSocketNotifier;
struct wl_display;
struct wl_interface;
struct wl_registry;

namespace stamplet {

// A libwayland-client connection of our own to the compositor, driven from Qt's main loop by a
// socket notifier, whichever Qt platform plugin runs (xcb through Xwayland, or wayland). It
// keeps the list of globals the compositor offers, so any part of the Wayland backend can bind
// what it needs (data-control, a seat, layer-shell...) on this one connection. Events are
// dispatched on the main thread; requests are flushed before the loop sleeps.
class WaylandConnection : public QObject {
    Q_OBJECT
public:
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
    // dispatched. Blocks: for start-up only.
    bool roundtrip();
    // Sends buffered requests now.
    void flush();
    bool isBroken() const { return broken_; }

Q_SIGNALS:
    // The compositor closed the connection or a protocol error ended it. Emitted once.
    void connectionLost();

private:
    explicit WaylandConnection(wl_display* display);
    void readAndDispatch();
    void dispatchPendingAndFlush();
    void checkError();

    static void onGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    static void onGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    std::vector<Global> globals_;
    QSocketNotifier* notifier_ = nullptr;
    bool broken_ = false;
};

} // namespace stamplet
